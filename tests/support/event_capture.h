#pragma once
// Records the analytics events of a test in a folder of its own, for the test to read.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "services/analytics_client.h"

namespace bf::test {

/// Installs an analytics client over a fresh folder for the life of the object. A new engine
/// (or StaticResets::ResetAll) drops it: make this after the engine, or call Install again.
class EventCapture {
 public:
  EventCapture() {
    folder_ = std::filesystem::temp_directory_path() /
              ("bf-events-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Install();
  }
  void Install() {
    AnalyticsClient::Install(
        std::make_unique<AnalyticsClient>(folder_.string(), AnalyticsClient::Options{}));
  }
  ~EventCapture() {
    AnalyticsClient::Install(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  /// Every recorded line so far.
  std::string Text() const {
    std::ifstream in(folder_ / AnalyticsClient::kFileName);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }

 private:
  std::filesystem::path folder_;
};

}  // namespace bf::test
