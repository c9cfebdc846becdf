/*
 * Turns the stored events into the one JSON object the dashboard's script draws. Figures runs one
 * query per chart group, reshapes the rows where SQL alone does not give the wanted form, and adds
 * the leaderboard and the event count. Cells arrive as optional text, so Int and Real turn them
 * into numbers and read NULL as 0.
 */
#include "server/dashboard.h"

#include <cstdlib>
#include <ctime>
#include <map>

namespace bf::server {
namespace {

using Json = nlohmann::json;

constexpr int kDays = 30;

std::int64_t Int(const std::optional<std::string>& text) {
  return text ? std::strtoll(text->c_str(), nullptr, 10) : 0;
}

double Real(const std::optional<std::string>& text) {
  return text ? std::strtod(text->c_str(), nullptr) : 0.0;
}

// Takes days since the Unix epoch: 0 gives 1970-01-01 and 1 gives 1970-01-02. gmtime_r keeps the
// date in UTC, matching the division by 86400 in Figures.
std::string DayName(std::int64_t day) {
  const std::time_t t = static_cast<std::time_t>(day) * 86400;
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

}  // namespace

Json Dashboard::Figures() {
  DatabasePool::Lease db = pool_.Get();
  const std::int64_t today = static_cast<std::int64_t>(std::time(nullptr)) / 86400;
  // The + 1 counts today as one of the 30 days: if today is 20000, since is 19971.
  const std::int64_t since = today - kDays + 1;

  std::map<std::int64_t, Json> days;
  // Every day starts with zeros, because the query returns no row for a day without events and the
  // chart would otherwise skip it.
  for (std::int64_t d = since; d <= today; ++d) {
    days[d] = {{"day", DayName(d)}, {"players", 0}, {"battles", 0}, {"ads", 0}, {"revives", 0}};
  }
  for (const SqlRow& r : db->Query(
           "SELECT day, COUNT(DISTINCT session), SUM(CASE WHEN name = 'BattleEnd' THEN 1 ELSE 0 "
           "END), SUM(CASE WHEN name = 'AdShown' THEN 1 ELSE 0 END), SUM(CASE WHEN name = "
           "'Revive' THEN 1 ELSE 0 END) FROM events WHERE day >= ? GROUP BY day",
           {since})) {
    Json& day = days[Int(r[0])];
    // The query has no upper bound, so a row can carry a day after today. Its entry is then
    // created by the lookup above and has no name yet.
    day["day"] = DayName(Int(r[0]));
    day["players"] = Int(r[1]);
    day["battles"] = Int(r[2]);
    day["ads"] = Int(r[3]);
    day["revives"] = Int(r[4]);
  }
  Json perDay = Json::array();
  for (auto& [d, day] : days) perDay.push_back(day);

  // How far runs get: the runs that reached each stage or a later one.
  std::map<std::int64_t, std::int64_t> furthest;
  // Each session counts once, at the highest stage it reached.
  for (const SqlRow& r : db->Query(
           "SELECT best, COUNT(*) FROM (SELECT session, MAX(stage) AS best FROM events WHERE stage "
           "IS NOT NULL GROUP BY session) AS s GROUP BY best")) {
    furthest[Int(r[0])] = Int(r[1]);
  }
  Json funnel = Json::array();
  std::int64_t reached = 0;
  std::vector<Json> reverse;
  // Sums from the highest stage down, since a run that got further also passed the earlier ones.
  // With 5 runs ending at stage 1, 3 at stage 2 and 2 at stage 4, the totals are 2 for stage 4, 5
  // for stage 2 and 10 for stage 1. Stage 3 gets no entry. The second loop restores rising order.
  for (auto it = furthest.rbegin(); it != furthest.rend(); ++it) {
    reached += it->second;
    reverse.push_back({{"stage", it->first}, {"players", reached}});
  }
  for (auto it = reverse.rbegin(); it != reverse.rend(); ++it) funnel.push_back(*it);

  Json stages = Json::array();
  for (const SqlRow& r : db->Query(
           "SELECT stage, COUNT(*), SUM(CASE WHEN outcome = 'won' THEN 1 ELSE 0 END), SUM(CASE "
           "WHEN "
           "outcome = 'lost' AND cause = 'castle' THEN 1 ELSE 0 END), SUM(CASE WHEN outcome = "
           "'lost' AND cause = 'lives' THEN 1 ELSE 0 END), AVG(seconds), AVG(kills), AVG(gifts), "
           "AVG(lives_lost), SUM(gifts) FROM events WHERE name = 'BattleEnd' GROUP BY stage ORDER "
           "BY stage")) {
    const std::int64_t battles = Int(r[1]);
    const std::int64_t won = Int(r[2]);
    const std::int64_t castle = Int(r[3]);
    const std::int64_t lives = Int(r[4]);
    // lostOther is what the named endings leave: 10 battles with 6 won, 2 castle and 1 lives give
    // 1, and a winRate of 0.6. gifts is the mean per battle, powerUps the sum.
    stages.push_back(
        {{"stage", Int(r[0])},
         {"battles", battles},
         {"won", won},
         {"winRate", battles ? static_cast<double>(won) / static_cast<double>(battles) : 0.0},
         {"lostCastle", castle},
         {"lostLives", lives},
         {"lostOther", battles - won - castle - lives},
         {"meanTime", Real(r[5])},
         {"kills", Real(r[6])},
         {"gifts", Real(r[7])},
         {"livesLost", Real(r[8])},
         {"powerUps", Int(r[9])}});
  }

  Json ads = Json::array();
  for (const SqlRow& r : db->Query(
           "SELECT params, COUNT(*) FROM events WHERE name = 'AdShown' GROUP BY params ORDER BY "
           "params")) {
    // The kind is the "text" of the first parameter, so [{"text":"x"}] gives x. Missing,
    // unreadable or differently shaped params keep "?", and the ads are still counted.
    const Json params = Json::parse(r[0].value_or("[]"), nullptr, false);
    std::string kind = "?";
    if (params.is_array() && !params.empty() && params[0].contains("text") &&
        params[0]["text"].is_string()) {
      kind = params[0]["text"].get<std::string>();
    }
    ads.push_back({{"kind", kind}, {"shown", Int(r[1])}});
  }
  Json revives = Json::array();
  for (const SqlRow& r : db->Query("SELECT stage, COUNT(*) FROM events WHERE name = 'Revive' GROUP "
                                   "BY stage ORDER BY stage")) {
    revives.push_back({{"stage", Int(r[0])}, {"revives", Int(r[1])}});
  }

  // The script's draw reads these keys by name, so renaming one means changing both.
  return {{"days", perDay},
          {"funnel", funnel},
          {"stages", stages},
          {"ads", ads},
          {"revives", revives},
          {"leaderboard", leaderboard_.Board(0, false, 10)},
          {"events", db->QueryInt("SELECT COUNT(*) FROM events")}};
}

}  // namespace bf::server
