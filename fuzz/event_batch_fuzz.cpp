// An event batch as brickfire-server takes it, over an in-memory store.
// fuzz-seeds: fuzz/seeds/event_batch/*

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/database_pool.h"
#include "server/event_ingest.h"
#include "server/migrations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One connection, lent and returned in turn: the in-memory store lives as long as it does.
  static bf::server::DatabasePool pool(":memory:");
  static const int schema = bf::server::Migrations::Run(*pool.Get());
  static bf::server::EventIngest ingest(pool, {});
  (void)schema;
  const bf::server::Answer answer =
      ingest.Take("fuzz", std::string(reinterpret_cast<const char*>(data), size));
  // Every answer is JSON; a refusal says why.
  const auto body = nlohmann::json::parse(answer.body, nullptr, false);
  if (!body.is_object()) __builtin_trap();
  if (answer.status != 200 && !body.contains("error")) __builtin_trap();
  return 0;
}
