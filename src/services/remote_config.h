#pragma once
// The remote-configuration seam: what the game asks of the service, whatever serves it.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace bf {

enum class DependencyStatus { Available, UnavailableNotConfigured, UnavailableInvalidAddress };
/// "Available", "UnavailableNotConfigured", ...
const char* DependencyStatusName(DependencyStatus status);

/// How a fetch ended, as its task reports it.
enum class FetchOutcome { Canceled, Faulted, Completed };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

using WallTime = std::chrono::system_clock::time_point;

/// The service's view of the last fetch.
struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  WallTime throttledEndTime{};
  WallTime fetchTime{};  ///< the last successful fetch
};

/// "2026-12-24 03:14:15 UTC".
std::string FormatWallTime(WallTime time);

/// Answers (the continuations) are only ever run from Poll, on the main thread; a back end
/// that works on another thread hands them over through flags and a queue. Poll is called
/// once per frame by FirebaseManager.
class RemoteConfig {
 public:
  using Defaults = std::map<std::string, std::string, std::less<>>;
  virtual ~RemoteConfig() = default;

  /// Checks what the service needs; `done` gets the status later, never inside this call.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  /// Values GetValue answers for keys the server did not send.
  virtual void SetDefaults(Defaults defaults) = 0;
  /// Fetches the remote values unless cached for less than `cacheAge`; `done` gets the outcome
  /// later, never inside this call.
  virtual void Fetch(std::chrono::seconds cacheAge, std::function<void(FetchOutcome)> done) = 0;
  virtual FetchInfo Info() const = 0;
  /// Makes the last fetched values the ones GetValue answers. False when nothing new.
  virtual bool Activate() = 0;
  /// The active value under `key` (or its default), empty when none.
  virtual std::string GetValue(std::string_view key) const = 0;
  /// Runs the answers that arrived since the last call.
  virtual void Poll() = 0;

  /// The process-wide back end; one that answers "not configured" until one is installed.
  static RemoteConfig& Current();
  /// Replaces the back end (the old one is stopped and destroyed); null restores the default.
  static void Install(std::unique_ptr<RemoteConfig> backend);
};

}  // namespace bf
