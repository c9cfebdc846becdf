/*
 * Turns each logged event into one JSON line, appends it to a file and, once that worked, hands
 * the same line to the uploader if there is one. The short LogEvent overloads wrap their arguments
 * for the span overload, which builds the line and passes it to Append. One client sits in a
 * process-wide slot, filled by Current on demand and replaced by Install. Upload failures come out
 * only through Poll, so the main thread has to keep calling it.
 */
#include "services/analytics_client.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/kept_file.h"
#include "platform/core/log.h"
#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "services/analytics_uploader.h"

namespace bf {

namespace {

using Json = nlohmann::ordered_json;

// Four 32-bit draws give 32 hex digits. Each draw is written lowest digit first, so 0x1f becomes
// "f1000000".
std::string RandomSessionId() {
  std::random_device device;
  static const char* kHex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {
    std::uint32_t bits = device();
    for (int k = 0; k < 8; ++k, bits >>= 4) id += kHex[bits & 15];
  }
  return id;
}

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // Seconds and milliseconds both come from the one reading in now; a second reading could fall in
  // the next second and not match.
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  // Written at offset n, over the terminator strftime left. The 19 characters before it and a tail
  // such as ".007Z" fit well within the 40 bytes.
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms));
  return text;
}

// The key beside "name" tells a reader the type: "text", "int" or "double". A new alternative in
// the variant needs its own branch, as the last one takes whatever is left to be a double.
Json ParameterJson(const AnalyticsParameter& p) {
  Json json;
  json["name"] = p.name;
  if (const auto* text = std::get_if<std::string>(&p.value)) {
    json["text"] = *text;
  } else if (const auto* i = std::get_if<std::int64_t>(&p.value)) {
    json["int"] = *i;
  } else {
    json["double"] = std::get<double>(p.value);
  }
  return json;
}

// The pointer is built on the first call, so code that runs during static initialisation can use
// it too.
std::unique_ptr<AnalyticsClient>& Slot() {
  static std::unique_ptr<AnalyticsClient> client;
  return client;
}

// A new engine starts with the default back end, as a fresh program would.
const bool kStaticsReset = StaticResets::Add([] { Slot().reset(); });

}  // namespace

AnalyticsClient::AnalyticsClient(std::string folder, Options options)
    : folder_(std::move(folder)), options_(std::move(options)), sessionId_(RandomSessionId()) {
  // The uploader keeps its outbox in the folder, so it needs both the folder and an address.
  if (!folder_.empty() && !options_.uploadUrl.empty()) {
    uploader_ = std::make_unique<AnalyticsUploader>(options_.uploadUrl, folder_);
  }
}

// Defined here because the header only declares AnalyticsUploader, and unique_ptr needs the full
// type to delete it.
AnalyticsClient::~AnalyticsClient() = default;

void AnalyticsClient::LogEvent(std::string_view name) {
  LogEvent(name, std::span<const AnalyticsParameter>());
}

void AnalyticsClient::LogEvent(std::string_view name, std::string_view parameterName,
                               std::string_view value) {
  const AnalyticsParameter p{std::string(parameterName), std::string(value)};
  // The span only points at p, which is enough as the line is built before this call returns.
  LogEvent(name, std::span<const AnalyticsParameter>(&p, 1));
}

void AnalyticsClient::LogEvent(std::string_view name, std::string_view parameterName,
                               std::int64_t value) {
  const AnalyticsParameter p{std::string(parameterName), value};
  LogEvent(name, std::span<const AnalyticsParameter>(&p, 1));
}

void AnalyticsClient::LogEvent(std::string_view name,
                               std::span<const AnalyticsParameter> parameters) {
  // Tested first, so an event that is not recorded uses up no sequence number.
  if (folder_.empty() || !IsRecordingOn()) return;
  Json line;
  line["name"] = std::string(name);
  line["params"] = Json::array();
  for (const AnalyticsParameter& p : parameters) line["params"].push_back(ParameterJson(p));
  line["time"] = UtcNow();
  line["session"] = sessionId_;
  // The first event gets 1. The number is taken before the write, so a failed append leaves a gap
  // in the file.
  line["seq"] = ++sequence_;
  // Names and texts may come from anywhere; replacing bad UTF-8 keeps the line writable.
  Append(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AnalyticsClient::Append(std::string line) {
  namespace fs = std::filesystem;
  const std::string file = (fs::path(folder_) / kFileName).string();
  std::string error;
  // The newline goes on a copy; the uploader gets the bare line and adds its own.
  if (!KeptFile::Append(file, line + '\n', options_.maxFileBytes,
                        (fs::path(folder_) / kRotatedFileName).string(), &error)) {
    // Once a run: a folder that refuses one line refuses the next ones too.
    if (!appendFailed_) LogWarning("analytics", "could not append to " + file + ": " + error);
    appendFailed_ = true;
    // A line that did not reach the file is not uploaded either.
    return;
  }
  if (uploader_) uploader_->Add(std::move(line));
}

void AnalyticsClient::Poll() {
  if (!uploader_) return;
  for (std::string note = uploader_->TakeFailureNote(); !note.empty();
       note = uploader_->TakeFailureNote()) {
    LogWarning("analytics", note);
  }
}

bool AnalyticsClient::IsRecordingOn() {
  // Without an engine there are no preferences to ask, and recording counts as on.
  return !Engine::Exists() || GetPrefs().ReadInt(kRecordingKey, 1) != 0;
}

void AnalyticsClient::SetRecordingOn(bool on) {
  if (Engine::Exists()) GetPrefs().WriteInt(kRecordingKey, on ? 1 : 0);
}

bool AnalyticsClient::ToggleRecording() {
  SetRecordingOn(!IsRecordingOn());
  // Read back instead of assumed: with no engine nothing was stored and the answer stays true.
  return IsRecordingOn();
}

// The reference holds only until the next Install or statics reset, which destroys the client
// behind it.
AnalyticsClient& AnalyticsClient::Current() {
  auto& client = Slot();
  if (!client) client = std::make_unique<AnalyticsClient>(std::string(), Options{});
  return *client;
}

void AnalyticsClient::Install(std::unique_ptr<AnalyticsClient> client) {
  Slot() = std::move(client);
}

}  // namespace bf
