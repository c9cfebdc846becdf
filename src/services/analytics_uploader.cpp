#include "services/analytics_uploader.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/preferences.h"

namespace bf {

namespace {

constexpr const char* kTag = "analytics";

}  // namespace

AnalyticsUploader::AnalyticsUploader(std::string url, std::string folder)
    : AnalyticsUploader(std::move(url), std::move(folder), Options{}) {}

AnalyticsUploader::AnalyticsUploader(std::string url, std::string folder, Options options,
                                     HttpLimits limits)
    : folder_(std::move(folder)), options_(options), limits_(limits) {
  std::string error;
  address_ = HttpAddress::Parse(url, &error);
  if (!address_) {
    LogWarning(kTag, "the upload address is refused (" + error + "); events are only kept");
    return;
  }
  LoadOutbox();
#ifdef __EMSCRIPTEN__
  Pump();  // no threads in the browser: each new line and each answer sends the next batch
#else
  worker_ = std::thread([this] { Run(); });
#endif
}

AnalyticsUploader::~AnalyticsUploader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  caller_.CancelAndJoin(worker_, workerDone_);
  if (address_) SaveOutbox();
}

void AnalyticsUploader::Add(std::string line) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(line));
    if (queue_.size() > options_.maxQueuedLines) {
      queue_.pop_front();
      if (inFlight_ > 0) --inFlight_;
    }
  }
  wake_.notify_one();
#ifdef __EMSCRIPTEN__
  if (address_) Pump();
#endif
}

void AnalyticsUploader::Run() {
  struct Done {
    std::atomic<bool>& flag;
    ~Done() { flag = true; }
  } done{workerDone_};
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait_until(lock, nextTry_, [this] { return stop_; });
    if (stop_) return;
    if (queue_.empty()) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      continue;
    }
    if (Clock::now() < nextTry_) continue;
    const std::string body = TakeBatch();
    lock.unlock();
    const HttpAnswer answer =
        caller_.Send("POST", *address_, body, "application/x-ndjson", limits_);
    lock.lock();
    if (answer.kind == HttpAnswer::Kind::Canceled) return;
    Settle(answer);
  }
}

#ifdef __EMSCRIPTEN__
void AnalyticsUploader::Pump() {
  std::unique_lock lock(mutex_);
  if (stop_ || sending_ || queue_.empty() || Clock::now() < nextTry_) return;
  sending_ = true;
  const std::string body = TakeBatch();
  lock.unlock();
  caller_.Start("POST", *address_, body, "application/x-ndjson", limits_,
                [this](HttpAnswer answer) {
                  {
                    std::lock_guard settle(mutex_);
                    sending_ = false;
                    Settle(answer);
                  }
                  Pump();
                });
}
#endif

std::string AnalyticsUploader::TakeBatch() {
  inFlight_ = std::min(queue_.size(), options_.batchLines);
  std::string body;
  for (std::size_t i = 0; i < inFlight_; ++i) body += queue_[i] + '\n';
  return body;
}

void AnalyticsUploader::Settle(const HttpAnswer& answer) {
  const bool accepted =
      answer.kind == HttpAnswer::Kind::Answered && answer.status >= 200 && answer.status < 300;
  if (accepted) {
    for (; inFlight_ > 0 && !queue_.empty(); --inFlight_) {
      queue_.pop_front();
      ++sent_;
    }
    backOff_ = 0;
    nextTry_ = Clock::now();
    return;
  }
  inFlight_ = 0;
  ++failed_;
  const bool firstOfStreak = backOff_ == 0;
  backOff_ = firstOfStreak ? options_.firstBackOffSeconds
                           : std::min(options_.maxBackOffSeconds, backOff_ * 2);
  if (firstOfStreak) {
    // Logged by the main thread (TakeFailureNote): log sinks are not made for workers.
    note_ = "upload to " + address_->ToString() + " failed (" +
            (answer.kind == HttpAnswer::Kind::Answered ? "HTTP " + std::to_string(answer.status)
                                                       : answer.detail) +
            "); the events wait and are tried again later";
  }
  nextTry_ = Clock::now() +
             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(backOff_));
}

void AnalyticsUploader::LoadOutbox() {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(folder_) / kOutboxFileName;
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  std::string line;
  std::size_t count = 0;
  // Lines of a normal run are short; a longer one was not written by us.
  while (std::getline(in, line) && count < options_.maxQueuedLines) {
    if (line.empty() || line.size() > 64 * 1024) continue;
    queue_.push_back(line);
    ++count;
  }
}

void AnalyticsUploader::SaveOutbox() {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(folder_) / kOutboxFileName;
  std::error_code ec;
  if (queue_.empty()) {
    fs::remove(file, ec);
    return;
  }
  std::string text;
  for (const std::string& line : queue_) text += line + '\n';
  std::string error;
  if (!Preferences::WriteFileAtomic(file.string(), text, &error)) {
    LogWarning(kTag, "could not keep " + std::to_string(queue_.size()) + " unsent events in " +
                         file.string() + ": " + error);
  }
}

std::string AnalyticsUploader::TakeFailureNote() {
  std::lock_guard lock(mutex_);
  return std::exchange(note_, {});
}

std::size_t AnalyticsUploader::SentCount() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

std::size_t AnalyticsUploader::QueuedCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

int AnalyticsUploader::FailedAttempts() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

}  // namespace bf
