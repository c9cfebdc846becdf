/*
 * Keeps a bounded queue of lines and posts them in batches from its front, on a worker thread or,
 * in the browser, through callbacks. TakeBatch copies lines without removing them; Settle later
 * drops them or sets the time of the next try. The mutex guards the state shared with the worker
 * and is released while a request runs, so Add never waits for the network. The outbox is loaded
 * before the worker starts and saved after it has ended, so neither step takes the lock.
 */
#include "services/analytics_uploader.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/core/kept_file.h"
#include "platform/core/log.h"
#include "services/analytics_client.h"

namespace bf {

namespace {

constexpr const char* kTag = "analytics";
constexpr std::size_t kMaxLineBytes = 64 * 1024;
// A full outbox of ordinary lines is about 2 MB; past this it was not written by us.
constexpr std::size_t kMaxOutboxBytes = std::size_t{8} << 20;

}  // namespace

AnalyticsUploader::AnalyticsUploader(const std::string& url, std::string folder)
    : AnalyticsUploader(url, std::move(folder), Options{}) {}

AnalyticsUploader::AnalyticsUploader(const std::string& url, std::string folder, Options options,
                                     HttpLimits limits)
    : folder_(std::move(folder)), options_(options), limits_(limits) {
  std::string error;
  address_ = HttpAddress::Parse(url, &error);
  // With no address there is no worker, and the outbox is neither read nor written, so what an
  // earlier run left there stays. Add still queues, up to the cap.
  if (!address_) {
    LogWarning(kTag, "the upload address is refused (" + error + "); events are only kept");
    return;
  }
  // Comes before the first send, so the lines of the last run stand ahead of new ones.
  LoadOutbox();
#ifdef __EMSCRIPTEN__
  Pump();  // no threads in the browser: each new line and each answer sends the next batch
#else
  worker_ = std::thread([this] { Run(); });
#endif
}

AnalyticsUploader::~AnalyticsUploader() {
  {
    // Set under the lock, or a worker that has just tested stop_ and is about to sleep could miss
    // the wake-up.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Must come before SaveOutbox, which reads the queue unlocked. A batch cut off here is still in
  // the queue and so is saved too.
  caller_.CancelAndJoin(worker_, workerDone_);
  if (address_) SaveOutbox();
}

void AnalyticsUploader::Add(std::string line) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(line));
    if (queue_.size() > options_.maxQueuedLines) {
      queue_.pop_front();
      // The dropped line may belong to the batch being sent. With a cap of 3 and A, B in flight
      // before C, adding D drops A and lowers the count to 1; on acceptance only B is removed, and
      // C and D still wait.
      if (inFlight_ > 0) --inFlight_;
    }
  }
  wake_.notify_one();
#ifdef __EMSCRIPTEN__
  if (address_) Pump();
#endif
}

void AnalyticsUploader::Run() {
  // Raises the flag on every way out of Run. Declared before the lock, it is destroyed after it,
  // so the mutex is already free when the flag goes up.
  struct Done {
    std::atomic<bool>& flag;
    ~Done() { flag = true; }
  } done{workerDone_};
  std::unique_lock lock(mutex_);
  for (;;) {
    // Sits out the back-off. The condition looks at stop_ alone, so the notify from Add does not
    // cut the wait short.
    wake_.wait_until(lock, nextTry_, [this] { return stop_; });
    if (stop_) return;
    if (queue_.empty()) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      // Back to the top, to look at stop_ and the time again before a batch is taken.
      continue;
    }
    if (Clock::now() < nextTry_) continue;
    const std::string body = TakeBatch();
    // The body is a copy, so Add may change the queue during the request.
    lock.unlock();
    const HttpAnswer answer =
        caller_.Send("POST", *address_, body, "application/x-ndjson", limits_);
    lock.lock();
    // A cancelled upload is no failure: it skips Settle, and its lines stay for the outbox.
    if (answer.kind == HttpAnswer::Kind::Canceled) return;
    Settle(answer);
  }
}

#ifdef __EMSCRIPTEN__
// Sends at most one batch at a time, guarded by sending_. During a back-off it just returns and
// sets no timer, so a later call has to do the retry.
void AnalyticsUploader::Pump() {
  std::unique_lock lock(mutex_);
  if (stop_ || sending_ || queue_.empty() || Clock::now() < nextTry_) return;
  sending_ = true;
  const std::string body = TakeBatch();
  // The callback locks the same mutex, which is not recursive. It must be free before Start, and
  // the callback's inner block frees it again before Pump.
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

// With 120 lines waiting and batches of 50, three accepted uploads carry 50, 50 and 20.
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
    // Counts by inFlight_ and not by the batch size, as Add may have dropped some of these lines
    // meanwhile.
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
  // With the default options the waits run 1, 2, 4 and so on to 256, then stay at 300 seconds
  // until an upload is accepted.
  backOff_ = backOff_ == 0 ? options_.firstBackOffSeconds
                           : std::min(options_.maxBackOffSeconds, backOff_ * 2);
  // Told once a run for each kind of failure; the main thread logs it (Poll), as log
  // sinks are not made for workers.
  const std::string why = answer.kind == HttpAnswer::Kind::Answered
                              ? "HTTP " + std::to_string(answer.status)
                              : answer.detail;
  // Each HTTP status is a kind of its own, so 500 and 503 are both told. Other failures go by the
  // number of their kind, whatever their detail says.
  const std::string kind = answer.kind == HttpAnswer::Kind::Answered
                               ? why
                               : std::to_string(static_cast<int>(answer.kind));
  if (toldKinds_.insert(kind).second) {
    notes_.push_back("upload to " + address_->ToString() + " failed (" + why +
                     "); the events wait and are tried again later");
  }
  nextTry_ = Clock::now() +
             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(backOff_));
}

void AnalyticsUploader::LoadOutbox() {
  const std::string file = (std::filesystem::path(folder_) / kOutboxFileName).string();
  // A missing file is the usual case and gives no warning. Reading does not remove the file, so a
  // run that ends without the destructor leaves it for the next.
  if (KeptFile::Check(file) == KeptFile::Kind::Missing) return;
  std::string error;
  const auto text = KeptFile::Read(file, kMaxOutboxBytes, &error);
  if (!text) {
    LogWarning(kTag, file + ": " + error + "; its events stay in " + AnalyticsClient::kFileName +
                         " and are not sent");
    return;
  }
  for (std::string& line : OutboxLines(*text, options_.maxQueuedLines)) {
    queue_.push_back(std::move(line));
  }
}

std::vector<std::string> AnalyticsUploader::OutboxLines(std::string_view text,
                                                        std::size_t maxLines) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size() && lines.size() < maxLines;) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    // Moves past the newline before any skip, so the loop always advances. "a\n\nb" gives "a" and
    // "b"; skipped lines do not count towards maxLines.
    at = end + 1;
    // Lines of a normal run are short; a longer one, or one with a NUL, was not written by us.
    if (line.empty() || line.size() > kMaxLineBytes || line.find('\0') != std::string_view::npos) {
      continue;
    }
    lines.emplace_back(line);
  }
  return lines;
}

void AnalyticsUploader::SaveOutbox() {
  const std::string file = (std::filesystem::path(folder_) / kOutboxFileName).string();
  std::string error;
  if (queue_.empty()) {
    // Everything was sent, so an old outbox has to go or the next run would send it again.
    if (KeptFile::Check(file) == KeptFile::Kind::Regular) std::remove(file.c_str());
    return;
  }
  std::string text;
  for (const std::string& line : queue_) text += line + '\n';
  if (!KeptFile::Replace(file, text, &error)) {
    LogWarning(kTag, "could not keep " + std::to_string(queue_.size()) + " unsent events in " +
                         file + ": " + error);
  }
}

std::string AnalyticsUploader::TakeFailureNote() {
  std::lock_guard lock(mutex_);
  if (notes_.empty()) return {};
  std::string note = std::move(notes_.front());
  notes_.pop_front();
  return note;
}

std::size_t AnalyticsUploader::SentCount() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

// Includes the lines of an upload under way, as they leave the queue only when accepted.
std::size_t AnalyticsUploader::QueuedCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

int AnalyticsUploader::FailedAttempts() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

}  // namespace bf
