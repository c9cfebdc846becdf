/*
 * Keeps remote key -> text values in three stages: fetched_ holds the last good answer, Activate
 * moves it to active_, and GetValue reads active_ before defaults_. Fetch wakes a worker that
 * blocks in the HTTP caller and posts the answer to queue_; Finish then runs on the main thread
 * when Poll drains it, so the values and info_ need no lock. Only requested_ and stop_ are shared
 * under mutex_. A fetch changes nothing GetValue returns until Activate is called.
 */
#include "services/http_remote_config.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace bf {

namespace {

constexpr const char* kTag = "config-server";

}  // namespace

// Nested values are refused anyway; the guard keeps a deep text from costing anything.
std::optional<HttpRemoteConfig::Values> HttpRemoteConfig::ParseValues(const std::string& body,
                                                                      std::string* error) {
  using Json = nlohmann::json;
  bool tooDeep = false;
  // Once set, tooDeep makes the guard reject every later element as well. A single nested level,
  // as in {"a":{"b":1}}, still passes here and is refused below because its value is not a text.
  const Json::parser_callback_t guard = [&tooDeep](int depth, Json::parse_event_t, Json&) {
    if (depth > 2) tooDeep = true;
    return !tooDeep;
  };
  const Json json = Json::parse(body, guard, false);
  // tooDeep needs its own test: elements the guard rejects are merely left out, and the remainder
  // could look like a valid object. Broken syntax throws nothing here, since the parse was told
  // not to, and shows as discarded.
  if (tooDeep || json.is_discarded() || !json.is_object()) {
    *error = "the answer is not a JSON object";
    return std::nullopt;
  }
  Values values;
  for (const auto& [key, value] : json.items()) {
    // One wrong value refuses the whole answer: {"a":"1","b":2} yields nothing, not just "a". An
    // empty object is accepted and gives no values.
    if (!value.is_string()) {
      *error = "the value of \"" + key.substr(0, 64) + "\" is not a text";
      return std::nullopt;
    }
    values.emplace(key, value.get<std::string>());
  }
  return values;
}

HttpRemoteConfig::HttpRemoteConfig(std::string url, HttpLimits limits)
    : url_(std::move(url)), limits_(limits) {
  // An empty url leaves both address_ and addressError_ empty; CheckAndFixDependencies relies on
  // url_ to tell that from a refused address.
  if (!url_.empty()) address_ = HttpAddress::Parse(url_, &addressError_);
}

// An idle worker sleeps on wake_ and a busy one sits in Send, so stopping takes both the flag with
// its wake and the cancel.
HttpRemoteConfig::~HttpRemoteConfig() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  caller_.CancelAndJoin(worker_, workerDone_);
}

void HttpRemoteConfig::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  DependencyStatus status = DependencyStatus::Available;
  if (url_.empty()) {
    status = DependencyStatus::UnavailableNotConfigured;
  } else if (!address_) {
    status = DependencyStatus::UnavailableInvalidAddress;
    LogWarning(kTag, "the configuration address is refused (" + addressError_ +
                         "); the game runs on its stored record");
  }
  // Even a result known at once goes through the queue, so done is heard from Poll and not from
  // inside this call.
  queue_.Post([done = std::move(done), status] { done(status); });
}

void HttpRemoteConfig::SetDefaults(Defaults defaults) {
  defaults_ = std::move(defaults);
}

void HttpRemoteConfig::Fetch(std::chrono::seconds, std::function<void(FetchOutcome)> done) {
  // Cached values are never reused: every fetch asks the server.
  if (!address_) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
    queue_.Post([done = std::move(done)] { done(FetchOutcome::Faulted); });
    return;
  }
  if (std::chrono::system_clock::now() < info_.throttledEndTime) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Throttled;
    queue_.Post([done = std::move(done)] { done(FetchOutcome::Faulted); });
    return;
  }
  // Queued before the inFlight_ test, so calls made during a request share it: three fetches in a
  // row send one GET, and all three hear its outcome.
  waiting_.push_back(std::move(done));
  if (inFlight_) return;
  inFlight_ = true;
#ifdef __EMSCRIPTEN__
  // No threads in the browser: the page's fetch answers on the main thread, and Poll hands
  // the answer on as it does a worker's.
  caller_.Start("GET", *address_, {}, {}, limits_, [this](HttpAnswer answer) {
    queue_.Post([this, answer = std::move(answer)] { Finish(answer); });
  });
#else
  {
    std::lock_guard lock(mutex_);
    // The flag, not the wake, carries the request: a worker that is not waiting yet finds it set
    // when it gets there.
    requested_ = true;
  }
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  wake_.notify_one();
#endif
}

void HttpRemoteConfig::Run() {
  // Sets workerDone_ on every way out of Run, which lets CancelAndJoin end its rounds early.
  struct Done {
    std::atomic<bool>& flag;
    ~Done() { flag = true; }
  } done{workerDone_};
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return requested_ || stop_; });
      if (stop_) return;
      // Taken back under the lock, which is released before Send blocks; otherwise Fetch and the
      // destructor would wait for the network.
      requested_ = false;
    }
    HttpAnswer answer = caller_.Send("GET", *address_, {}, {}, limits_);
    // Only the destructor cancels, so nobody is left to hear this answer.
    if (answer.kind == HttpAnswer::Kind::Canceled) return;
    queue_.Post([this, answer = std::move(answer)] { Finish(answer); });
  }
}

// Leaves fetched_ and active_ as they were, so earlier values survive a failed fetch.
void HttpRemoteConfig::Refuse(const std::string& why) {
  info_.lastFetchStatus = LastFetchStatus::Failure;
  info_.lastFetchFailureReason = FetchFailureReason::Error;
  LogWarning(kTag, "GET " + address_->ToString() + ": " + why + "; nothing is stored");
  Complete(FetchOutcome::Faulted);
}

void HttpRemoteConfig::Finish(const HttpAnswer& answer) {
  // Cleared before any callback runs, so a callback may call Fetch again and start a new request.
  inFlight_ = false;
  if (answer.kind != HttpAnswer::Kind::Answered) return Refuse(answer.detail);
  if (answer.status == 429) {
    const auto now = std::chrono::system_clock::now();
    const long wait = RetryAfterSeconds(answer.retryAfter, now);
    if (wait < 0) return Refuse("HTTP 429 without a usable Retry-After");
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Throttled;
    // A wait of 0 ends the throttle right now, and the next Fetch goes out.
    info_.throttledEndTime = now + std::chrono::seconds(wait);
    LogWarning(kTag, "GET " + address_->ToString() + ": HTTP 429, no fetch for " +
                         std::to_string(wait) + " s");
    return Complete(FetchOutcome::Faulted);
  }
  if (answer.status != 200) return Refuse("HTTP " + std::to_string(answer.status));
  std::string error;
  auto values = ParseValues(answer.body, &error);
  if (!values) return Refuse(error);
  fetched_ = std::move(*values);
  info_.lastFetchStatus = LastFetchStatus::Success;
  info_.fetchTime = std::chrono::system_clock::now();
  Complete(FetchOutcome::Completed);
}

void HttpRemoteConfig::Complete(FetchOutcome outcome) {
  // A callback may call Fetch, which appends to waiting_; looping over a list moved out first
  // keeps that from upsetting the loop, and the new entry waits for its own answer.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& done : waiting) {
    if (done) done(outcome);
  }
}

// Replaces the active set whole: a key absent from the new answer falls back to its default.
// Returns false until another fetch succeeds.
bool HttpRemoteConfig::Activate() {
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  fetched_.reset();
  return true;
}

// A key the server set to an empty text still wins over its default. An unknown key also gives an
// empty text, so callers cannot tell the two apart.
std::string HttpRemoteConfig::GetValue(std::string_view key) const {
  if (const auto it = active_.find(key); it != active_.end()) return it->second;
  if (const auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return {};
}

}  // namespace bf
