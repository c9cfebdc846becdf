/*
 * Reads a single integer from a text result; no rows or a SQL NULL give the fallback, non-numeric
 * text gives 0.
 */
#include "server/database.h"

#include <cstdlib>

namespace bf::server {

std::int64_t Database::QueryInt(std::string_view sql, const std::vector<SqlValue>& params,
                                std::int64_t fallback) {
  const SqlRows rows = Query(sql, params);
  if (rows.empty() || rows[0].empty() || !rows[0][0]) return fallback;
  return std::strtoll(rows[0][0]->c_str(), nullptr, 10);
}

}  // namespace bf::server
