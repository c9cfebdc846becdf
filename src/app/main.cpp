// The game binary: command line, back end, scene choice and the frame loop.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/core/log.h"
#include "platform/engine.h"
#include "platform/headless/headless_runner.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_window.h"
#include "scene/game_art.h"
#include "scene/game_scene.h"
#include "services/analytics_client.h"
#include "services/http_remote_config.h"

namespace {

constexpr int kScreenshotWidth = 1280;
constexpr int kScreenshotHeight = 720;

// The one place that decides what the game shows first. False (logged) when nothing can be.
bool ChooseScene(bf::Engine& engine, const bf::CommandLine& options) {
  bf::RegisterGameScenes(engine.scene);
  const int stage = options.stage > 0 ? options.stage : 1;
  if (bf::StartBattleScene(engine, stage)) return true;
  bf::LogError("app", "stage " + std::to_string(stage) + " could not be started; nothing to show");
  return false;
}

int RunHeadless(bf::Engine& engine, const bf::CommandLine& options) {
  bf::HeadlessRunner runner(engine, options.frameTime);
  if (!options.screenshot.empty()) {
    runner.RunFor(options.at);
    const bf::Image image =
        bf::RenderOffscreen(engine.scene, engine.atlas, kScreenshotWidth, kScreenshotHeight);
    if (!bf::SavePngFile(image, options.screenshot)) return 1;
    bf::LogInfo("app", "screenshot at " + std::to_string(engine.clock.Time()) +
                           " s: " + options.screenshot);
    return 0;
  }
  // The command line refuses a headless run without an end.
  runner.RunFor(options.seconds.value_or(0));
  return 0;
}

int RunWindowed(bf::Engine& engine, const bf::CommandLine& options) {
  bf::SdlWindow window;
  if (!window.Open(engine, {})) return 1;
  auto done = [&] { return options.seconds && engine.clock.Time() >= *options.seconds; };
  while (!done() && window.RunFrames(1)) {
  }
  return 0;
}

std::string OptionOrEnvironment(const std::string& option, const char* variable) {
  if (!option.empty()) return option;
  const char* value = std::getenv(variable);
  return value ? value : "";
}

// The remote configuration and the analytics client; both stop their threads when replaced.
void InstallServices(const bf::CommandLine& options, const std::string& dataDir) {
  const std::string configUrl = OptionOrEnvironment(options.configUrl, "BRICKFIRE_CONFIG_URL");
  if (!configUrl.empty())
    bf::RemoteConfig::Install(std::make_unique<bf::HttpRemoteConfig>(configUrl));
  bf::AnalyticsClient::Options analytics;
  analytics.uploadUrl = OptionOrEnvironment(options.analyticsUrl, "BRICKFIRE_ANALYTICS_URL");
  bf::AnalyticsClient::Install(std::make_unique<bf::AnalyticsClient>(dataDir, analytics));
}

void StopServices() {
  bf::RemoteConfig::Install(nullptr);
  bf::AnalyticsClient::Install(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  bf::CommandLine options;
  std::string error;
  if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
    std::fprintf(stderr, "brickfire: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(bf::CommandLine::Usage(), stdout);
    return 0;
  }
  const bool headless = options.headless || !options.screenshot.empty();

  bf::Engine engine;
  const std::string dataDir = bf::ResolveDataDir(options.dataDir);
  if (!dataDir.empty()) {
    bf::SetLogFile(dataDir + "/brickfire.log");
    engine.app.SetDataDir(dataDir);
    engine.prefs.Open(dataDir + "/prefs.json");
  }
  if (options.seed) engine.random.Seed(*options.seed);
  BuildGameAtlas(engine.atlas);
  bf::InstallSdlUrlOpener(engine.app);
  if (!headless) {
    if (auto audio = bf::SdlAudioOutput::Open()) engine.SetAudioOutput(std::move(audio));
  }
  InstallServices(options, dataDir);
  if (!ChooseScene(engine, options)) {
    StopServices();
    bf::SetLogFile("");
    return 1;
  }
  const int status = headless ? RunHeadless(engine, options) : RunWindowed(engine, options);
  StopServices();
  bf::SetLogFile("");
  return status;
}
