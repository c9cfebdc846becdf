// The game binary: command line, back end, scene choice and the frame loop.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/battle_run.h"
#include "app/command_line.h"
#include "app/start_steps.h"
#include "platform/core/kept_file.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/resources.h"
#include "platform/engine.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_window.h"
#include "replay/level_page_demo.h"
#include "replay/replay_watch.h"
#include "scene/build_pages.h"
#include "scene/game_art.h"
#include "scene/game_art_reader.h"
#include "scene/game_scene.h"
#include "scene/stage_thumbnails.h"
#include "services/analytics_client.h"
#include "services/http_remote_config.h"
#include "services/leaderboard_client.h"
#include "services/leaderboard_offer.h"
#include "services/player_name.h"
#include "ui/focus_pause.h"
#include "ui/records_page.h"
#include "ui/ui_manager.h"

namespace {

constexpr int kScreenshotWidth = 1280;
constexpr int kScreenshotHeight = 720;

// The one place that decides what the game shows first. False (logged) when nothing can be.
bool ChooseScene(bf::Engine& engine, const bf::BattleRun& run) {
  bf::RegisterGameScenes(engine.scene);
  if (run.stage > 0) {
    if (bf::StartBattleScene(engine, run.stage)) return true;
    bf::LogError("app",
                 "stage " + std::to_string(run.stage) + " could not be started; nothing to show");
    return false;
  }
  if (bf::OpenGameScene(engine)) return true;
  bf::LogError("app", "the game scene could not be opened; nothing to show");
  return false;
}

int RunHeadless(bf::Engine& engine, bf::BattleSession& session, const bf::CommandLine& options) {
  engine.app.SetScreenSize({kScreenshotWidth, kScreenshotHeight});
  if (!options.screenshot.empty()) {
    // The same frames as a run to --seconds: a replay's own frame times, not the fixed one.
    bf::CommandLine upTo = options;
    upTo.seconds = options.at;
    upTo.secondsGiven = true;
    if (options.at > 0) bf::BattleRun::RunHeadless(engine, session, upTo);
    const bf::Image image =
        bf::RenderOffscreen(engine.scene, engine.atlas, kScreenshotWidth, kScreenshotHeight);
    if (!bf::SavePngFile(image, options.screenshot)) return 1;
    bf::LogInfo("app", "screenshot at " + std::to_string(engine.clock.Time()) +
                           " s: " + options.screenshot);
    return 0;
  }
  // The command line refuses a headless run without an end; --seconds 0 runs no frame.
  if (options.secondsGiven && options.seconds == 0) return 0;
  bf::BattleRun::RunHeadless(engine, session, options);
  return 0;
}

// The windowed game's parts; on the web they live as long as the page, which runs the frames.
struct Windowed {
  bf::Engine* engine = nullptr;
  std::unique_ptr<bf::SdlWindow> window;
  std::unique_ptr<bf::LevelPageDemo> demo;
  std::unique_ptr<bf::ReplayWatch> watch;
  bf::StartSteps start;
  std::string sharedStage;  // web: a link's fragment, opened once the pages stand
  int playState = -1;
  bool shownFirstFrame = false;
};

#ifdef __EMSCRIPTEN__
Windowed* browserGame = nullptr;

// A start step or the first frame as a span of the browser's performance timeline, where its
// profiler and the browser test find it.
void ShowInTimeline(const char* name, bf::StartSteps::Clock::time_point began,
                    bf::StartSteps::Clock::time_point ended) {
  using Ms = std::chrono::duration<double, std::milli>;
  EM_ASM(
      {
        if (performance.measure) {
          performance.measure('start: ' + UTF8ToString($0), {start : $1, end : $2});
        }
      },
      name, Ms(began.time_since_epoch()).count(), Ms(ended.time_since_epoch()).count());
}

// The page keeps the screen on through a battle and offers a new build only between them; a
// demo is nobody's battle.
void PostPlayState(Windowed& game) {
  const int state = game.demo->Running() ? 0 : static_cast<int>(bf::FocusPause::CurrentPlayState());
  if (state == game.playState) return;
  game.playState = state;
  EM_ASM(
      {
        if (Module.playState) Module.playState($0);
      },
      state);
}

void BrowserFrame(void* loop) {
  auto* game = static_cast<Windowed*>(loop);
  if (!game->start.Finished()) {
    const bf::StartSteps::Result step = game->start.RunSlice();
    // The start's slices follow each other at once rather than a frame apart; the browser
    // still takes input and draws between them. The frames then keep the screen's pace. (Set
    // after each slice: making the renderer sets the pace of its swap interval.)
    emscripten_set_main_loop_timing(
        step == bf::StartSteps::Result::kMore ? EM_TIMING_SETIMMEDIATE : EM_TIMING_RAF,
        step == bf::StartSteps::Result::kMore ? 0 : 1);
    if (step == bf::StartSteps::Result::kFailed) {
      emscripten_cancel_main_loop();
      EM_ASM({
        if (Module.startFailed) Module.startFailed();
      });
      return;
    }
    if (step == bf::StartSteps::Result::kMore) {
      EM_ASM(
          {
            if (Module.startProgress) Module.startProgress($0, $1);
          },
          static_cast<int>(game->start.Done()), static_cast<int>(game->start.Count()));
    }
    return;
  }
  const bool first = !game->shownFirstFrame;
  const auto began = bf::StartSteps::Clock::now();
  if (!game->window->RunFrames(1)) {
    emscripten_cancel_main_loop();
    return;
  }
  if (first) {
    game->shownFirstFrame = true;
    ShowInTimeline("first frame", began, bf::StartSteps::Clock::now());
  }
  if (!game->sharedStage.empty()) {
    bf::OpenSharedStage(game->engine->scene, game->sharedStage);
    game->sharedStage.clear();
  }
  game->demo->AfterFrame();
  game->watch->AfterFrame();
  PostPlayState(*game);
}
#endif

// The window before the sound and the scene: without a display its message comes first and
// alone, and the scene's first sounds reach the card. The window, its renderer and the atlas's
// upload are a step each: together they are the longest part of a browser's start.
void AddWindowedSteps(Windowed& game, bf::BattleSession& session, const bf::BattleRun& run) {
  bf::Engine& engine = *game.engine;
  game.start.Add("window", [&game, &engine] {
    bf::WindowSettings settings;
#ifdef __EMSCRIPTEN__
    // The canvas draws at the page's size in CSS pixels and the browser scales it to the
    // screen.
    settings.width = EM_ASM_INT({ return window.innerWidth; });
    settings.height = EM_ASM_INT({ return window.innerHeight; });
    settings.highDpi = false;
    settings.paced = false;
#endif
    game.window = std::make_unique<bf::SdlWindow>();
    return game.window->OpenWindow(engine, settings);
  });
  game.start.Add("renderer", [&game] { return game.window->MakeRenderer(); });
  game.start.Add("atlas upload", [&game] {
    game.window->MakeDrawer();
    return true;
  });
  game.start.Add("shader warm-up", [&game] {
    game.window->WarmUpDrawer();
    return true;
  });
  game.start.Add("sound", [&engine] {
    if (auto audio = bf::SdlAudioOutput::Open()) engine.SetAudioOutput(std::move(audio));
    return true;
  });
  game.start.Add("scene", [&game, &engine, &session, run] {
    if (!ChooseScene(engine, run)) return false;
    if (run.stage > 0) session.BeginBattle(run.seed);
    bf::SdlWindow* window = game.window.get();
    window->frameTimeSource = [&session](float measured) {
      return session.NextFrameTime(measured);
    };
    window->GetInput().onSaveReplay = [&session] { bf::BattleRun::SaveInDataFolder(session); };
    // Its own seed: the game's generator must not move for it.
    const auto demoSeed = static_cast<std::uint32_t>(std::time(nullptr));
    game.demo = std::make_unique<bf::LevelPageDemo>(engine, session, demoSeed);
    game.watch = std::make_unique<bf::ReplayWatch>(engine, session);
    bf::LevelPageDemo* demo = game.demo.get();
    bf::ReplayWatch* watch = game.watch.get();
    bf::RecordsPage::watch = [watch](const std::string& path) { return watch->Start(path); };
    bf::RecordsPage::canWatch = &bf::ReplayWatch::CanPlay;
    window->GetInput().onUserInput = [demo, watch](bool back) {
      return demo->OnUserInput(back) || watch->OnUserInput(back);
    };
    // A replay of the command line is watched as one from the records page.
    if (run.replay) watch->Adopt();
    window->GetInput().onCloseRequest = [] {
      bf::UiManager* ui = bf::UiManager::Instance.Get();
      return !ui || ui->OnCloseRequest();
    };
#ifdef __EMSCRIPTEN__
    // A phone's browser shakes the phone.
    engine.app.SetVibrator(
        [](float seconds) {
          EM_ASM(
              {
                if (Module.vibrate) Module.vibrate($0);
              },
              static_cast<int>(seconds * 1000));
        },
        [] { return EM_ASM_INT({ return navigator.vibrate ? 1 : 0; }) != 0; });
#else
    bf::SdlInput& pads = window->GetInput();
    engine.app.SetVibrator([&pads](float seconds) { pads.Rumble(seconds); },
                           [&pads] { return pads.CanRumble(); });
    engine.app.SetTouchScreen([] { return bf::SdlInput::HasTouchScreen(); });
#endif
    window->GetInput().onFocusLost = [demo] {
      demo->Stop();
      bf::FocusPause::OnFocusLost();
    };
#ifdef __EMSCRIPTEN__
    // A stage is shared as a link to this very page with its code in the fragment; the
    // clipboard is the browser's, and pasting asks for the text, as a page cannot read it.
    engine.app.shareAddress = emscripten_run_script_string("location.origin + location.pathname");
    engine.app.SetClipboard(
        [](const std::string& text) {
// EM_ASM names its arguments $0, $1, ...
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
          EM_ASM(
              {
                if (navigator.clipboard) navigator.clipboard.writeText(UTF8ToString($0));
              },
              text.c_str());
#pragma clang diagnostic pop
        },
        [] {
          return std::string(
              emscripten_run_script_string("window.prompt('Paste a stage code or link') || ''"));
        });
    game.sharedStage = emscripten_run_script_string("location.hash");
    if (game.sharedStage.find("stage=") == std::string::npos) game.sharedStage.clear();
    // The link opens its stage once: a reload shows the game as it was left.
    if (!game.sharedStage.empty()) {
      emscripten_run_script("history.replaceState(null, '', location.pathname)");
    }
    bf::KeptFile::afterFileWritten = [] {
      EM_ASM({
        if (Module.saveData) Module.saveData();
      });
    };
    EM_ASM({
      if (Module.gameStarted) Module.gameStarted();
    });
#endif
    return true;
  });
}

#ifndef __EMSCRIPTEN__
int RunWindowed(Windowed& game, bf::BattleSession& session, const bf::BattleRun& run,
                const bf::CommandLine& options) {
  if (game.start.RunAll() != bf::StartSteps::Result::kDone) return 1;
  bf::Engine& engine = *game.engine;
  while (game.window->RunFrames(1)) {
    game.demo->AfterFrame();
    game.watch->AfterFrame();
    if (options.seconds > 0 && engine.clock.Time() >= options.seconds) break;
    // The command line's replay ends the run; one watched from the records page does not.
    if (run.replay && !game.watch->Running() && session.Finished()) break;
  }
  bf::RecordsPage::watch = nullptr;
  bf::RecordsPage::canWatch = nullptr;
  engine.app.SetVibrator(nullptr, nullptr);
  engine.app.SetTouchScreen(nullptr);
  return 0;
}
#endif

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

// A headless run has no popup to offer the score on: an address and a name on its command line
// are the player's yes.
void SubmitWonBattle(const bf::BattleSession& session, const bf::CommandLine& options) {
  if (options.leaderboardUrl.empty() || options.playerName.empty()) return;
  const bf::BattleSummary summary = session.DecidedSummary().value_or(session.Summary());
  if (summary.outcome != "won") return;
  bf::LeaderboardClient client(options.leaderboardUrl);
  const std::string note =
      client.SubmitNow(options.playerName, summary.Line(), session.Recording().Write());
  std::printf("leaderboard: %s\n", note.c_str());
  std::fflush(stdout);
}

// The win popup's offer, when a leaderboard address is given: only a person's won battle, sent
// with the line its recording ends on.
void InstallLeaderboardOffer(const bf::CommandLine& options, const bf::BattleSession& session) {
  if (options.leaderboardUrl.empty()) return;
  std::string name = options.playerName;
  if (name.empty()) {
    if (auto stored = bf::PlayerName::Check(bf::GetPrefs().ReadString("PlayerName", ""))) {
      name = *stored;
    }
  }
  bf::LeaderboardOffer::Install(std::make_unique<bf::LeaderboardOffer>(
      options.leaderboardUrl, name, [&session]() -> std::optional<bf::LeaderboardOffer::Battle> {
        if (session.Replaying() || session.AutopilotOn()) return std::nullopt;
        const std::optional<bf::BattleSummary>& end = session.DecidedSummary();
        if (!end || end->outcome != "won") return std::nullopt;
        return bf::LeaderboardOffer::Battle{end->stage, end->Line(), session.Recording().Write()};
      }));
}

void StopServices() {
  bf::LeaderboardOffer::Install(nullptr);
  bf::RemoteConfig::Install(nullptr);
  bf::AnalyticsClient::Install(nullptr);
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The page calls it when it is hidden: the battle pauses and the data is kept now, while the
// browser still runs code for the page.
extern "C" EMSCRIPTEN_KEEPALIVE void brickfire_page_hidden() {
  // Not before the start is done: nothing plays yet.
  if (!browserGame || !browserGame->start.Finished()) return;
  if (auto& lost = browserGame->window->GetInput().onFocusLost) lost();
  PostPlayState(*browserGame);
}
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  const auto mainBegan = bf::StartSteps::Clock::now();
#endif
  bf::CommandLine options;
  std::string error;
  if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
    std::fprintf(stderr, "brickfire: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(bf::CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (!options.exportCode.empty()) return bf::BattleRun::ExportCode(options.exportCode);
  const bool headless = options.headless || !options.screenshot.empty();

#ifdef __EMSCRIPTEN__
  bf::Engine& engine = *new bf::Engine;  // outlives main: the page runs the frames
#else
  bf::Engine engine;
#endif
  if (!options.assetsDir.empty()) {
    std::error_code fault;
    if (!std::filesystem::is_directory(options.assetsDir, fault)) {
      std::fprintf(stderr, "brickfire: --assets: %s is not a folder\n", options.assetsDir.c_str());
      return 2;
    }
    bf::SetAssetsDir(options.assetsDir);
  }
  // Without its assets the game can show nothing: one line naming the folder, not one per
  // missing file.
  if (std::error_code fault; !std::filesystem::is_directory(bf::AssetsDir() + "/Maps", fault)) {
    std::fprintf(stderr,
                 "brickfire: no game assets in %s (it has no Maps folder); point at them with "
                 "--assets DIR or BRICKFIRE_ASSETS_DIR\n",
                 bf::LogSafe(bf::AssetsDir(), 256).c_str());
    return 1;
  }
  bf::BattleRun run;
  if (!run.Prepare(options)) return run.failStatus;
  const std::string dataDir = bf::ResolveDataDir(options.dataDir);
  if (!dataDir.empty()) {
    bf::SetLogFile(dataDir + "/brickfire.log");
    engine.app.SetDataDir(dataDir);
    engine.prefs.Open(dataDir + "/prefs.json");
  }
#ifdef __EMSCRIPTEN__
  bf::BattleSession& session = *new bf::BattleSession(engine);  // lives as long as the engine
#else
  bf::BattleSession session(engine);
#endif
  run.Install(engine, session, options);
#ifdef __EMSCRIPTEN__
  Windowed& game = *new Windowed;  // the page runs its frames after main
#else
  Windowed game;
#endif
  game.engine = &engine;
  // The art is read a file at a time, then packed.
  auto art = std::make_shared<bf::TextArt>();
  auto reader = std::make_shared<GameArtReader>(*art);
  game.start.AddSliced("art", [&game, art, reader] {
    while (!reader->Done() && !game.start.SliceSpent()) reader->ReadNext();
    return reader->Done() ? bf::StartSteps::Result::kDone : bf::StartSteps::Result::kMore;
  });
  game.start.Add("atlas", [&engine, art, reader] {
    BuildGameAtlas(engine.atlas, *art, reader->Ok());
    *art = bf::TextArt{};  // its sources are in the atlas now
    return true;
  });
  // The steps keep copies: on the web they run after main has handed the page its frames.
  // A headless battle or replay never shows the level page's pictures.
  if (!headless || run.stage == 0) {
    game.start.Add("stage thumbnails", [&engine] {
      bf::AddStageThumbnails(engine.atlas);
      return true;
    });
  }
  game.start.Add("own-stage slots", [&engine] {
    bf::AddOwnThumbnailSlots(engine.atlas);
    return true;
  });
  game.start.Add("services", [&engine, &session, run, options, dataDir, headless] {
    bf::InstallSdlUrlOpener(engine.app);
    if (!headless) bf::InstallSdlClipboard(engine.app);
#ifdef __EMSCRIPTEN__
    engine.app.SetHasStorePage(false);
#endif
    // A replay or the computer player is nobody's play: no analytics either.
    InstallServices(options, run.replay || options.autopilot ? std::string() : dataDir);
    session.SetUnattended(headless);
    if (!headless) InstallLeaderboardOffer(options, session);
    return true;
  });
  int status = 1;
  if (!headless) {
    AddWindowedSteps(game, session, run);
#ifdef __EMSCRIPTEN__
    browserGame = &game;
    game.start.onStepRan = ShowInTimeline;
    ShowInTimeline("main", mainBegan, bf::StartSteps::Clock::now());
    emscripten_set_main_loop_arg(BrowserFrame, &game, 0, 1);
#else
    status = RunWindowed(game, session, run, options);
    // Closed before the battle's record is written, the window last.
    game.watch.reset();
    game.demo.reset();
    game.window.reset();
#endif
  } else {
    game.start.RunAll();
    if (ChooseScene(engine, run)) {
      if (run.stage > 0) session.BeginBattle(run.seed);
      status = RunHeadless(engine, session, options);
    }
  }
  if (status == 0) status = bf::BattleRun::Finish(session, options, headless);
  if (status == 0 && headless) SubmitWonBattle(session, options);
  StopServices();
  bf::SetLogFile("");
  return status;
}
