#pragma once
// A headless engine for the services, with their program-wide state reset around each test.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/static_resets.h"
#include "platform/engine.h"
#include "platform/headless/headless_runner.h"
#include "services/ads_manager.h"
#include "services/analytics_client.h"
#include "services/api.h"
#include "services/firebase_manager.h"
#include "services/house_ad_presenter.h"
#include "services/remote_config.h"
#include "services/remote_config_manager.h"
#include "services/tracking_manager.h"
#include "support/log_capture.h"

namespace bf::test {

/// Program-wide state back to a fresh start: a new app start within one test.
inline void ResetServiceStatics() {
  StaticResets::ResetAll();
}

/// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    namespace fs = std::filesystem;
    static int serial = 0;
    path_ = fs::temp_directory_path() /
            ("brickfire-services-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Path() const { return path_.string(); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() { ResetServiceStatics(); }
  ~ServicesTest() override { ResetServiceStatics(); }

  /// Lines of the log that contain `text`.
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : log.Lines()) n += line.find(text) != std::string::npos;
    return n;
  }

  Engine engine;
  HeadlessRunner runner{engine};
  LogCapture log;
};

}  // namespace bf::test
