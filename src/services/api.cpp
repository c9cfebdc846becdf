/*
 * Chooses the configuration record for the run and opens store pages from it. OnCreate fills
 * apiInfor through ReadStored, and both link methods read only that copy, so they need OnCreate to
 * have run.
 */
#include "services/api.h"

#include "platform/core/log.h"
#include "platform/engine.h"

namespace bf {

namespace {

// The id comes from a remote record: percent-encoded, it cannot add keys or a fragment.
std::string EncodeQueryValue(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High digit first: '/' (0x2F) becomes "%2F". The unsigned char keeps the index within 0 to
      // 15 for bytes above 0x7F.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

ApiInfor API::ReadStored(const ApiInfor& fallback) {
  Preferences& prefs = GetPrefs();
  if (!prefs.Contains(apiInforKey)) return fallback;
  std::string error;
  // A record is taken whole or not at all; a refused one is never mixed with the fallback.
  if (auto stored = ApiInfor::FromJson(prefs.ReadString(apiInforKey), &error)) return *stored;
  LogWarning("api", std::string("stored \"") + apiInforKey + "\" is refused (" + error +
                        "); using the default record");
  return fallback;
}

void API::OnCreate() {
  Instance = Handle<API>(this);
  apiInfor = ReadStored(androidInfor);
}

void API::GoToGame() {
  GetApp().OpenUrl(kStoreDetailsUrl + EncodeQueryValue(apiInfor.bundleId));
}

void API::GotoStore() {
  GetApp().OpenUrl(apiInfor.storeLink);
}

}  // namespace bf
