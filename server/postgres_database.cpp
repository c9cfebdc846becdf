// PostgreSQL through libpq: the store several server processes share.

#include <libpq-fe.h>

#include <cstring>

#include "server/database.h"

namespace bf::server {
namespace {

// "?" becomes $1, $2...; the server's statements hold no "?" inside quotes.
std::string Numbered(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int n = 0;
  for (char c : sql) {
    if (c == '?') {
      // "a = ? AND b = ?" becomes "a = $1 AND b = $2", so the numbers follow the order of the
      // params vector.
      out += '$' + std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

// One libpq connection, opened in the constructor and closed in the destructor. Values travel as
// text in both directions, and each failed statement becomes a DatabaseError whose flag tells
// whether a retry may help.
class PostgresDatabase final : public Database {
 public:
  explicit PostgresDatabase(const std::string& url) : connection_(PQconnectdb(url.c_str())) {
    // PQstatus reports a null connection as bad too, so this branch also covers libpq running out
    // of memory.
    if (PQstatus(connection_) != CONNECTION_OK) {
      // The message names host and reason, never the password.
      const std::string why = connection_ ? PQerrorMessage(connection_) : "out of memory";
      // A constructor that throws gets no destructor call, so the connection is closed here, after
      // its message was copied out.
      PQfinish(connection_);
      connection_ = nullptr;
      throw DatabaseError("cannot connect to PostgreSQL: " + Trimmed(why), true);
    }
    // Silences notices such as the one CREATE TABLE IF NOT EXISTS raises for an existing table,
    // which libpq would print to stderr.
    Query("SET client_min_messages TO WARNING", {});
  }
  ~PostgresDatabase() override { PQfinish(connection_); }

  Kind GetKind() const override { return Kind::Postgres; }
  void Begin() override { Query("BEGIN", {}); }

  SqlRows Query(std::string_view sql, const std::vector<SqlValue>& params) override {
    // Sized up front and never grown, so the c_str pointers kept in values stay good until the
    // call.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
        texts[i] = std::to_string(*n);
      } else if (const auto* d = std::get_if<double>(&params[i])) {
        texts[i] = std::to_string(*d);
      } else if (const auto* s = std::get_if<std::string>(&params[i])) {
        texts[i] = *s;
      } else {
        // The pointer stays null, which libpq sends as SQL NULL.
        continue;
      }
      values[i] = texts[i].c_str();
    }
    PGresult* result =
        PQexecParams(connection_, Numbered(sql).c_str(), static_cast<int>(params.size()), nullptr,
                     values.data(), nullptr, nullptr, 0);
    // Frees the result on every way out, the throw below included.
    struct Clear {
      PGresult* r;
      ~Clear() { PQclear(r); }
    } clear{result};
    // A null result reads as PGRES_FATAL_ERROR and so takes the error path.
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      // Null when the failure carries no SQLSTATE, as with a lost connection; hence the test
      // before strcmp.
      const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
      // Serialization faults, deadlocks and a lost connection pass with a retry.
      const bool busy =
          PQstatus(connection_) != CONNECTION_OK ||
          (state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0));
      throw DatabaseError("postgres: " + Trimmed(PQerrorMessage(connection_)), busy);
    }
    SqlRows rows;
    const int count = PQntuples(result);
    const int columns = PQnfields(result);
    rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
      SqlRow row;
      for (int c = 0; c < columns; ++c) {
        // PQgetvalue gives an empty string for NULL, so only this test keeps the two apart.
        if (PQgetisnull(result, r, c)) {
          row.emplace_back();
        } else {
          row.emplace_back(std::string(PQgetvalue(result, r, c),
                                       static_cast<std::size_t>(PQgetlength(result, r, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  bool Broken() const override { return PQstatus(connection_) != CONNECTION_OK; }

 private:
  // Makes one line of a libpq message, which ends in a newline and may span several lines.
  static std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text) {
      if (c == '\n') c = ' ';
    }
    return text;
  }

  PGconn* connection_ = nullptr;
};

}  // namespace

std::unique_ptr<Database> Database::OpenPostgres(const std::string& url) {
  return std::make_unique<PostgresDatabase>(url);
}

}  // namespace bf::server
