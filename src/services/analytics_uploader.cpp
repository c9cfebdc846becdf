#include "services/analytics_uploader.h"

namespace bf {

AnalyticsUploader::AnalyticsUploader(std::string url, std::string folder)
    : AnalyticsUploader(std::move(url), std::move(folder), Options{}) {}

AnalyticsUploader::AnalyticsUploader(std::string url, std::string folder, Options options)
    : url_(std::move(url)), folder_(std::move(folder)), options_(options) {}

AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::Add(std::string line) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(line));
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
