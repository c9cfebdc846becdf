#pragma once
// The analytics client: one JSON line per event in the data folder, uploaded in batches when
// an address is set.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "services/analytics_parameter.h"

namespace bf {

class AnalyticsUploader;

/// Each event becomes one line of "events.jsonl" in its folder: name, typed parameters, time,
/// sequence number and a random id drawn per run; nothing about the person. Past maxFileBytes
/// the file moves to "events.1.jsonl" (replacing the older one). Main thread only.
class AnalyticsClient {
 public:
  struct Options {
    std::size_t maxFileBytes = std::size_t{1024} * 1024;
    /// Where batches go (http or https); empty: no upload.
    std::string uploadUrl;
  };
  /// The preference that switches recording off when 0 (1 or absent: on).
  static constexpr const char* kRecordingKey = "Analytics";
  static constexpr const char* kFileName = "events.jsonl";
  static constexpr const char* kRotatedFileName = "events.1.jsonl";

  /// An empty folder records nothing.
  AnalyticsClient(std::string folder, Options options);
  ~AnalyticsClient();
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  void LogEvent(std::string_view name);
  void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value);
  void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value);
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters);

  /// Main thread, each frame: logs what the uploader has to tell (a failed upload, once for
  /// each kind a run) as it happens.
  void Poll();

  const std::string& SessionId() const { return sessionId_; }
  /// The uploader, when an address was given (tests wait on it).
  AnalyticsUploader* Uploader() const { return uploader_.get(); }

  /// True when an event logged now is kept: a caller can skip building one that is not.
  bool Records() const { return !folder_.empty() && IsRecordingOn(); }
  /// The stored switch (read from the running engine's preferences).
  static bool IsRecordingOn();
  static void SetRecordingOn(bool on);
  /// Flips the switch and returns the new state: the menu button's handler.
  static bool ToggleRecording();

  /// The process-wide client; one that records nothing until one is installed.
  static AnalyticsClient& Current();
  /// Replaces it (the old one stops its upload and keeps what it did not send); null resets.
  static void Install(std::unique_ptr<AnalyticsClient> client);

 private:
  void Append(std::string line);

  std::string folder_;
  Options options_;
  std::string sessionId_;
  std::uint64_t sequence_ = 0;
  bool appendFailed_ = false;
  std::unique_ptr<AnalyticsUploader> uploader_;
};

}  // namespace bf
