// A score submission (name, result line, replay) as brickfire-server takes it, over an
// in-memory store.
// fuzz-seeds: fuzz/seeds/score_submission/*

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/database_pool.h"
#include "server/leaderboard.h"
#include "server/migrations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bf::server::DatabasePool pool(":memory:");
  static const int schema = bf::server::Migrations::Run(*pool.Get());
  static bf::server::Leaderboard board(pool, {});
  (void)schema;
  const bf::server::Answer answer =
      board.Submit(std::string(reinterpret_cast<const char*>(data), size));
  const auto body = nlohmann::json::parse(answer.body, nullptr, false);
  if (!body.is_object()) __builtin_trap();
  if (answer.status >= 400 && !body.contains("error")) __builtin_trap();
  return 0;
}
