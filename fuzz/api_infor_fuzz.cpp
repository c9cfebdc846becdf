// The app configuration record, and the text it writes back: that reads again as the same
// record, and every field it took is of its kind.
// fuzz-seeds: fuzz/seeds/api_infor/*

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "battle_fuzzing.h"
#include "services/api_infor.h"
#include "services/http_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto record =
      bf::ApiInfor::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!record) {
    BF_FUZZ_CHECK(!error.empty(), "a refusal says why");
    return 0;
  }
  const auto again = bf::ApiInfor::FromJson(record->ToJson(), &error);
  BF_FUZZ_CHECK(again && *again == *record, "the record reads back as it was");
  BF_FUZZ_CHECK(record->storeLink.empty() || bf::HttpAddress::Parse(record->storeLink),
                "a store link is an http(s) address");
  for (const std::string* text : {&record->version, &record->bundleId, &record->admob.appId}) {
    BF_FUZZ_CHECK(text->size() <= bf::ApiInfor::kMaxTextBytes, "a short text is short");
  }
  return 0;
}
