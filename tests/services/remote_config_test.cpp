// The service start-up, the fetch and its log texts, and the copy of a fetched record, over a
// scripted remote-configuration back end.

#include <string>
#include <vector>

#include "scene/services_scene.h"
#include "services/api_update_data.h"
#include "services/main_thread_queue.h"
#include "services_fixture.h"

namespace bf::test {
namespace {

// Answers as the test scripts it; answers come through Poll, like a real back end's.
class ScriptedConfig : public RemoteConfig {
 public:
  // The initial values describe a start where everything works; a test changes only what it is
  // about.
  DependencyStatus status = DependencyStatus::Available;
  FetchOutcome outcome = FetchOutcome::Completed;
  FetchInfo info;
  // What the server would hold. GetValue reads `active` instead, so a value put here stays unseen
  // until Activate copies it.
  std::map<std::string, std::string, std::less<>> remote;
  // Kept only for a test to look at; GetValue does not fall back on them.
  Defaults defaults;
  int fetches = 0;

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
    // The status is read when the queue is drained, not when the check is asked for, so a test may
    // still change it up to the next Poll. Fetch treats its outcome the same way.
    queue.Post([this, done] { done(status); });
  }
  void SetDefaults(Defaults d) override { defaults = std::move(d); }
  void Fetch(std::chrono::seconds cacheAge, std::function<void(FetchOutcome)> done) override {
    // Each fetch has to ask for fresh data; a cached answer of any age would not do.
    EXPECT_EQ(cacheAge.count(), 0);
    ++fetches;
    queue.Post([this, done] { done(outcome); });
  }
  FetchInfo Info() const override { return info; }
  bool Activate() override {
    active = remote;
    return true;
  }
  std::string GetValue(std::string_view key) const override {
    const auto it = active.find(key);
    // A missing key reads as an empty string, so callers cannot tell it from a value that is
    // empty.
    return it == active.end() ? std::string() : it->second;
  }
  void Poll() override { queue.Drain(); }

  MainThreadQueue queue;
  std::map<std::string, std::string, std::less<>> active;
};

class RemoteUpdate : public ServicesTest {
 protected:
  RemoteUpdate() {
    engine.scene.RegisterScene("empty", [](Scene&) {});
    auto owned = std::make_unique<ScriptedConfig>();
    // A plain pointer kept for scripting; ownership goes to RemoteConfig on the next line. A test
    // that installs another back end must not use it afterwards.
    config = owned.get();
    RemoteConfig::Install(std::move(owned));
    config->info.lastFetchStatus = LastFetchStatus::Success;
    // This is 2026-12-23 04:26:40 UTC, the time expected in the log texts below.
    config->info.fetchTime = std::chrono::system_clock::from_time_t(1798000000);
  }
  void Start() {
    engine.scene.BeginLoad();
    BuildServices(engine.scene);
    engine.scene.EndLoad();
    // The dependency check and the fetch it leads to each deliver their answer through Poll, so a
    // single frame may not be enough for both.
    runner.StepFrames(3);
  }
  ApiInfor Fetched() const {
    ApiInfor r = DefaultApiInfor();
    r.version = "9";
    r.admob.bannerId.clear();
    return r;
  }
  ScriptedConfig* config;
};

TEST_F(RemoteUpdate, AFailedDependencyCheckIsOneErrorLineAndNothingElseHappens) {
  config->status = DependencyStatus::UnavailableInvalidAddress;
  Start();
  EXPECT_EQ(log.Lines().back(),
            "firebase: Could not resolve all Firebase dependencies: UnavailableInvalidAddress");
  EXPECT_EQ(log.WarningCount(), 1);
  EXPECT_FALSE(FirebaseManager::IsInited);
  // Zero fetches show that the start-up stops at the failed check, while the API still has its
  // default record.
  EXPECT_EQ(config->fetches, 0);
  EXPECT_EQ(API::Instance.Get()->apiInfor, DefaultApiInfor());
}

TEST_F(RemoteUpdate, NoAddressIsTheOrdinaryCaseAndNotAWarning) {
  RemoteConfig::Install(nullptr);
  Start();
  EXPECT_EQ(Count("Could not resolve all Firebase dependencies: UnavailableNotConfigured"), 1);
  EXPECT_EQ(log.WarningCount(), 0);
  EXPECT_FALSE(FirebaseManager::IsInited);
}

// The outcome of the call and the status in Info are separate, and the last row sets them apart:
// the call completes while the status is still pending.
TEST_F(RemoteUpdate, EachFetchOutcomeLogsItsTexts) {
  using S = LastFetchStatus;
  using R = FetchFailureReason;
  struct Case {
    FetchOutcome outcome;
    S status;
    R reason;
    std::vector<std::string> lines;
  } cases[] = {
      {FetchOutcome::Completed,
       S::Success,
       R::Invalid,
       {"Fetch completed successfully!",
        "Remote data loaded and ready (last fetch time 2026-12-23 04:26:40 UTC)."}},
      {FetchOutcome::Faulted,
       S::Failure,
       R::Throttled,
       {"Fetch encountered an error.", "Fetch throttled until 2026-12-23 04:26:40 UTC"}},
      {FetchOutcome::Faulted,
       S::Failure,
       R::Error,
       {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
      {FetchOutcome::Canceled, S::Failure, R::Invalid, {"Fetch canceled."}},
      {FetchOutcome::Completed,
       S::Pending,
       R::Invalid,
       {"Fetch completed successfully!", "Latest Fetch call still pending."}},
  };
  Start();
  auto* manager = engine.scene.FindComponent<RemoteConfigManager>();
  ASSERT_NE(manager, nullptr);
  for (const Case& c : cases) {
    config->outcome = c.outcome;
    config->info.lastFetchStatus = c.status;
    config->info.lastFetchFailureReason = c.reason;
    // Both times are made equal, so the throttle text and the success text show the same date.
    config->info.throttledEndTime = config->info.fetchTime;
    // The first row sets this flag, and without the reset it would still be true for the rows that
    // must leave it false.
    RemoteConfigManager::IsFetchCompleted = false;
    const std::size_t from = log.Lines().size();
    manager->FetchData();
    runner.StepFrames(1);
    std::vector<std::string> lines(log.Lines().begin() + static_cast<long>(from),
                                   log.Lines().end());
    std::vector<std::string> expected{"remote-config: Fetching data..."};
    for (const std::string& line : c.lines) expected.push_back("remote-config: " + line);
    // The whole stretch of new lines is compared, so an extra or missing line fails as well as a
    // wrong one.
    EXPECT_EQ(lines, expected);
    // The flag follows the status, not the outcome: a completed call with a pending status leaves
    // it false.
    EXPECT_EQ(RemoteConfigManager::IsFetchCompleted, c.status == S::Success);
  }
}

TEST_F(RemoteUpdate, AFetchedRecordIsStoredForTheNextStartAndChangesNothingNow) {
  config->remote["androidApiInfor"] = Fetched().ToJson();
  int completedActions = 0;
  // Both hooks are set before Start, because the defaults and the fetch are dealt with while it
  // runs.
  RemoteConfigManager::OnFetchCompleted.push_back([&] { ++completedActions; });
  RemoteConfigManager::OnSetDefault = [](RemoteConfig::Defaults& d) { d["extra"] = "1"; };
  Start();
  EXPECT_TRUE(FirebaseManager::IsInited);
  EXPECT_EQ(config->defaults.at("extra"), "1");
  EXPECT_EQ(completedActions, 1);
  EXPECT_EQ(engine.prefs.ReadString("apiInfo"), Fetched().ToJson());
  EXPECT_EQ(API::Instance.Get()->apiInfor, DefaultApiInfor()) << "this run keeps its record";
  EXPECT_EQ(log.WarningCount(), 0);

  ResetServiceStatics();
  // The new back end has no remote values, so the record found after this start can only come from
  // the preferences.
  RemoteConfig::Install(std::make_unique<ScriptedConfig>());
  engine.scene.Load("empty");
  Start();
  EXPECT_EQ(API::Instance.Get()->apiInfor, Fetched());
}

TEST_F(RemoteUpdate, AnEmptyOrBrokenFetchedValueStoresNothing) {
  const std::string kStored = DefaultApiInfor().ToJson();
  for (const std::string& value : std::vector<std::string>{"", "{\"admob\":7}"}) {
    ResetServiceStatics();
    auto owned = std::make_unique<ScriptedConfig>();
    // The fixture's constructor prepared only the first back end, so each new one needs its status
    // set for the fetch to count as completed.
    owned->info.lastFetchStatus = LastFetchStatus::Success;
    owned->remote["androidApiInfor"] = value;
    RemoteConfig::Install(std::move(owned));
    engine.prefs.WriteString("apiInfo", kStored);
    engine.scene.Load("empty");
    Start();
    EXPECT_TRUE(RemoteConfigManager::IsFetchCompleted);
    EXPECT_EQ(engine.prefs.ReadString("apiInfo"), kStored) << value;
  }
  // Counted over both passes: the text with 7 for admob is refused with a line, while the empty
  // value is passed over silently.
  EXPECT_EQ(Count("api: fetched \"androidApiInfor\" is refused"), 1);
}

TEST_F(RemoteUpdate, AFetchThatCompletedBeforeTheCopierStartedIsStillCopied) {
  config->remote["androidApiInfor"] = Fetched().ToJson();
  config->Activate();
  // The flag is set without any fetch, so no completion will be announced. The copier has to look
  // at the flag itself when it starts.
  RemoteConfigManager::IsFetchCompleted = true;
  RemoteConfig::Install(nullptr);  // nothing more arrives
  auto owned = std::make_unique<ScriptedConfig>();
  // Put straight into `active`, since nothing in this test activates the new back end.
  owned->active["androidApiInfor"] = Fetched().ToJson();
  owned->status = DependencyStatus::UnavailableNotConfigured;
  RemoteConfig::Install(std::move(owned));
  engine.scene.BeginLoad();
  // Only the copier is created, without the manager, so the stored text must be its own work.
  engine.scene.CreateObject("Copier").Add<ApiUpdateData>();
  engine.scene.EndLoad();
  runner.StepFrames(2);
  EXPECT_EQ(engine.prefs.ReadString("apiInfo"), Fetched().ToJson());
}

}  // namespace
}  // namespace bf::test
