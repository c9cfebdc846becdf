// The dashboard page in headless Chromium: its pictures are drawn from the stored events.

#include <cstdio>
#include <filesystem>
#include <string>

#include "server/server_fixture.h"

namespace bf::test {
namespace {

using Json = nlohmann::json;

// One event as a single line of JSON: dump() without an indent adds no line breaks, so events can
// be joined with "\n" into a batch. The time is the same for all; session and seq tell them apart.
std::string Event(const std::string& session, int seq, const std::string& name,
                  const Json& params) {
  return Json{{"name", name},
              {"params", params},
              {"time", "2026-12-24T12:00:00.000Z"},
              {"session", session},
              {"seq", seq}}
      .dump();
}

Json BattleEnd(int stage, const char* outcome, const char* cause) {
  Json p = Json::array({{{"name", "stage"}, {"int", stage}},
                        {{"name", "outcome"}, {"text", outcome}},
                        {{"name", "gifts"}, {"int", 2}}});
  // An empty cause leaves the parameter out altogether, as for a won battle.
  if (*cause) p.push_back({{"name", "cause"}, {"text", cause}});
  return p;
}

// The data-value of every bar in the chart `id`, in order.
std::vector<std::string> Bars(const std::string& dom, const std::string& id) {
  std::vector<std::string> values;
  const std::size_t start = dom.find("data-chart=\"" + id + "\"");
  if (start == std::string::npos) return values;
  const std::size_t end = dom.find("</svg>", start);
  // find returns npos, the largest size_t, when nothing is left, so the test against end also
  // stops the loop there. Bars of a later chart lie past this chart's </svg> and are not taken.
  for (std::size_t at = dom.find("data-value=\"", start); at < end;
       at = dom.find("data-value=\"", at + 1)) {
    // 12 is the length of data-value=" with its opening quote; the value runs to the next quote.
    const std::size_t from = at + 12;
    values.push_back(dom.substr(from, dom.find('"', from) - from));
  }
  return values;
}

class DashboardInBrowser : public ServerTest {};

// Goes the whole way round: events are posted over HTTP, a real browser opens the page and runs
// its script, and the finished DOM is read back as text.
TEST_P(DashboardInBrowser, DrawsItsPicturesFromTheStoredEvents) {
  const char* chromium = std::getenv("CHROMIUM");
  const std::string browser = chromium ? chromium : "/usr/bin/chromium";
  if (!std::filesystem::exists(browser)) {
    GTEST_SKIP() << "Chromium is not installed here (Debian's chromium package); the dashboard "
                    "is not opened";
  }
  // Session a wins stage 1, loses stage 2 for want of lives and revives there; session b loses
  // stage 1 with its castle and sees an ad. The figures expected at the end follow from these six
  // lines.
  const std::string batch =
      Event("a", 1, "PlayerLevel", Json::array({{{"name", "Level1"}, {"text", "1"}}})) + "\n" +
      Event("a", 2, "BattleEnd", BattleEnd(1, "won", "")) + "\n" +
      Event("a", 3, "BattleEnd", BattleEnd(2, "lost", "lives")) + "\n" +
      Event("a", 4, "Revive", Json::array({{{"name", "stage"}, {"int", 2}}})) + "\n" +
      Event("b", 1, "BattleEnd", BattleEnd(1, "lost", "castle")) + "\n" +
      Event("b", 2, "AdShown", Json::array({{{"name", "kind"}, {"text", "interstitial"}}})) + "\n";
  auto stored = PostJson("/api/events", batch);
  ASSERT_EQ(Json::parse(stored->body)["stored"], 6) << stored->body;

  TempFolder profile;
  // The virtual time budget gives the page's script time to load and draw before the DOM is
  // dumped. The token travels in the URL fragment, which a browser keeps out of its requests, and
  // the quotes keep the shell from reading any of it.
  const std::string command = "'" + browser +
                              "' --headless=new --no-sandbox --disable-gpu --user-data-dir='" +
                              profile.Path() + "' --virtual-time-budget=10000 --dump-dom '" +
                              server_.Url("/dashboard") + "#token=" + kToken + "' 2>/dev/null";
  std::string dom;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      dom.append(buffer, n);
    pclose(pipe);
  }
  // Asked first, and fatal, so that a page that never drew, or a browser that never started, shows
  // up here with its text and not as five empty charts.
  ASSERT_NE(dom.find("data-drawn=\"6\""), std::string::npos) << "the page drew no figures:\n"
                                                             << dom.substr(0, 2000);
  // Stage 1 was won in one of two battles, 0.5; stage 2 in none of one.
  EXPECT_EQ(Bars(dom, "win-rate"), (std::vector<std::string>{"0.5", "0"}));
  // Won, castle fell, lives gone, other: stage 1 then stage 2.
  EXPECT_EQ(Bars(dom, "loss-cause"),
            (std::vector<std::string>{"1", "1", "0", "0", "0", "0", "1", "0"}));
  EXPECT_EQ(Bars(dom, "funnel"), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(Bars(dom, "ads"), (std::vector<std::string>{"1"}));
  // Each battle reports 2 gifts. A sum would make stage 1 show 4, so the 2 is a figure per battle.
  EXPECT_EQ(Bars(dom, "power-ups"), (std::vector<std::string>{"2", "2"}));
}

INSTANTIATE_TEST_SUITE_P(Stores, DashboardInBrowser, ::testing::Values(Store::Sqlite), StoreName);

}  // namespace
}  // namespace bf::test
