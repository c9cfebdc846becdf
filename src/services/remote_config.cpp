/*
 * Keeps the process-wide configuration back end and falls back to one that serves just the
 * defaults. The fallback queues its answers and runs them from Poll, so callers meet the same
 * order of events as with a real service. Current creates it on demand; Install and a static reset
 * empty or replace the slot.
 */
#include "services/remote_config.h"

#include <ctime>

#include "platform/core/static_resets.h"
#include "services/main_thread_queue.h"

namespace bf {

namespace {

// The back end of a run without a configuration address.
class UnconfiguredRemoteConfig : public RemoteConfig {
 public:
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
    queue_.Post([done = std::move(done)] { done(DependencyStatus::UnavailableNotConfigured); });
  }
  void SetDefaults(Defaults defaults) override { defaults_ = std::move(defaults); }
  // Ends as Faulted whatever the cache age; Info then reports its initial values, Failure with the
  // reason Invalid.
  void Fetch(std::chrono::seconds, std::function<void(FetchOutcome)> done) override {
    queue_.Post([done = std::move(done)] { done(FetchOutcome::Faulted); });
  }
  FetchInfo Info() const override { return {}; }
  bool Activate() override { return false; }
  std::string GetValue(std::string_view key) const override {
    // The map's std::less<> comparator lets find take the string_view without building a string.
    const auto it = defaults_.find(key);
    return it == defaults_.end() ? std::string() : it->second;
  }
  void Poll() override { queue_.Drain(); }

 private:
  MainThreadQueue queue_;
  Defaults defaults_;
};

std::unique_ptr<RemoteConfig>& Slot() {
  static std::unique_ptr<RemoteConfig> backend;
  return backend;
}

// A new engine starts with the default back end, as a fresh program would.
const bool kStaticsReset = StaticResets::Add([] { Slot().reset(); });

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableNotConfigured:
      return "UnavailableNotConfigured";
    case DependencyStatus::UnavailableInvalidAddress:
      return "UnavailableInvalidAddress";
  }
  return "Unknown";
}

// The text takes 23 characters and a terminator, within the 32 bytes. A default WallTime prints as
// "1970-01-01 00:00:00 UTC".
std::string FormatWallTime(WallTime time) {
  const std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

// The reference holds until the next Install or static reset, which destroys the object, so fetch
// it anew instead of storing it.
RemoteConfig& RemoteConfig::Current() {
  auto& backend = Slot();
  if (!backend) backend = std::make_unique<UnconfiguredRemoteConfig>();
  return *backend;
}

void RemoteConfig::Install(std::unique_ptr<RemoteConfig> backend) {
  Slot() = std::move(backend);
}

}  // namespace bf
