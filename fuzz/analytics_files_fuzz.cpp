// The analytics files: an outbox left by an earlier run, and an event line made of outside
// text. The outbox gives back only lines worth sending; an event is always one JSON line that
// reads back with its name; a log line of the same text is one safe line.
// fuzz-seeds: fuzz/seeds/analytics_files/*

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "battle_fuzzing.h"
#include "platform/core/kept_file.h"
#include "services/analytics_client.h"
#include "services/analytics_uploader.h"

namespace {

void CheckOutbox(std::string_view text) {
  constexpr std::size_t kMost = 50;
  const auto lines = bf::AnalyticsUploader::OutboxLines(text, kMost);
  BF_FUZZ_CHECK(lines.size() <= kMost, "no more lines than asked for");
  for (const std::string& line : lines) {
    BF_FUZZ_CHECK(!line.empty() && line.size() <= 64 * 1024, "a line worth sending");
    BF_FUZZ_CHECK(line.find_first_of(std::string_view("\n\0", 2)) == std::string::npos,
                  "a line is one line");
    BF_FUZZ_CHECK(text.find(line) != std::string_view::npos, "a line comes from the outbox");
  }
}

void CheckEvent(std::string_view text) {
  // Name, parameter name and value: the input cut in three at its first two NULs.
  const std::size_t a = std::min(text.find('\0'), text.size());
  const std::size_t b = std::min(text.find('\0', std::min(a + 1, text.size())), text.size());
  const std::string name(text.substr(0, a));
  const std::string parameter(text.substr(std::min(a + 1, text.size()), b - std::min(a + 1, b)));
  const std::string value(text.substr(std::min(b + 1, text.size())));
  const auto folder = bf::fuzzing::Scratch("analytics-files");
  const std::string events = (folder / bf::AnalyticsClient::kFileName).string();
  std::filesystem::remove(events);
  {
    bf::AnalyticsClient client(folder.string(), {});
    client.LogEvent(name, parameter, value);
  }
  std::string error;
  const auto written = bf::KeptFile::Read(events, 1 << 20, &error);
  BF_FUZZ_CHECK(written && !written->empty() && written->back() == '\n', "the event is written");
  BF_FUZZ_CHECK(written->find('\n') == written->size() - 1, "the event is one line");
  const auto json = nlohmann::json::parse(*written, nullptr, false);
  BF_FUZZ_CHECK(json.is_object() && json["name"].is_string(), "the line is a JSON event");
  BF_FUZZ_CHECK(json["params"].size() == 1, "with its one parameter");
}

void CheckLogLine(std::string_view text) {
  const std::string safe = bf::LogSafe(text, 100);
  BF_FUZZ_CHECK(safe.size() <= 100 + 4 + 40, "a log text is cut");
  for (const char c : safe) {
    BF_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "no control character");
  }
  if (text.size() <= 25) {
    // Short and plain text passes as it is.
    bool plain = true;
    for (const char c : text) plain = plain && c >= 0x20 && c < 0x7f;
    BF_FUZZ_CHECK(!plain || safe == text, "plain text is left alone");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bf::SetLogToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckOutbox(text);
  CheckEvent(text);
  CheckLogLine(text);
  return 0;
}
