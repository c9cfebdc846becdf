#pragma once
// The operators' page: one HTML page and its script, served by the server, drawing the stored
// events as pictures, and the figures it draws from.

#include <nlohmann/json.hpp>

#include "server/database_pool.h"
#include "server/leaderboard.h"

namespace bf::server {

class Dashboard {
 public:
  Dashboard(DatabasePool& pool, Leaderboard& leaderboard)
      : pool_(pool), leaderboard_(leaderboard) {}

  /// Per day: game runs ("players": the game keeps nothing about a person), battles, ads and
  /// revives; the stage funnel; per stage the balance tool's figures from real play with the
  /// causes of loss; ads by kind; the overall leaderboard.
  nlohmann::json Figures();

  static const char* Page();
  static const char* Script();

 private:
  DatabasePool& pool_;
  Leaderboard& leaderboard_;
};

}  // namespace bf::server
