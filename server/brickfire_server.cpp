/*
 * Puts the store's services behind HTTP. The constructor builds the services over one database
 * pool, runs the migrations and registers the routes; Bind must then take the port before Serve
 * blocks in the listening loop. A request gets the common headers, then its handler runs and
 * answers through Send or SendJson, or with the dashboard's page or script. Exceptions and empty
 * refusals are turned into JSON errors in one place. Serve, Stop and the checker's thread share
 * stop_.
 */
#include "server/brickfire_server.h"

#include <httplib.h>

#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "server/migrations.h"

namespace bf::server {
namespace {

using Json = nlohmann::json;

// One per answer; set before a handler runs so even a refusal carries them.
void CommonHeaders(httplib::Response& res) {
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Cache-Control", "no-store");
}

// Passes a service's Answer on unchanged, so its body must already be JSON text. A retryAfter of 0
// or less sends no Retry-After header.
void Send(httplib::Response& res, const Answer& answer) {
  res.status = answer.status;
  if (answer.retryAfter > 0) res.set_header("Retry-After", std::to_string(answer.retryAfter));
  res.set_content(answer.body, "application/json");
}

// The replace handler swaps bytes that are not valid UTF-8 for the replacement character; the
// default handler would throw from dump and turn the answer into a 500.
void SendJson(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void SendError(httplib::Response& res, int status, const std::string& why) {
  SendJson(res, status, {{"error", why}});
}

// A database given in the options is used as it stands and dataDir is not touched. Otherwise the
// folder is created first, since SQLite creates a missing file but not its folders.
std::string StorePath(const ServerOptions& options) {
  if (!options.database.empty()) return options.database;
  std::filesystem::create_directories(options.dataDir);
  return (std::filesystem::path(options.dataDir) / "brickfire-server.sqlite").string();
}

}  // namespace

BrickfireServer::BrickfireServer(const ServerOptions& options, OperatorToken token)
    : options_(options),
      token_(std::move(token)),
      pool_(StorePath(options)),
      config_(pool_),
      events_(pool_, options.events),
      leaderboard_(pool_, options.scores),
      dashboard_(pool_, leaderboard_),
      checker_(pool_),
      http_(std::make_unique<httplib::Server>()) {
  // The migrations run before Routes, and no request can arrive before Bind and Serve, so handlers
  // find the schema in place.
  schema_ = Migrations::Run(*pool_.Get());
  Routes();
}

// Defined here because the header only forward-declares httplib::Server, and the unique_ptr needs
// the full type to delete it. The thread is joined before the members it uses are destroyed; a
// joinable std::thread would end the program.
BrickfireServer::~BrickfireServer() {
  Stop();
  if (checkerThread_.joinable()) checkerThread_.join();
}

int BrickfireServer::Bind() {
  if (options_.port == 0) return http_->bind_to_any_port(options_.bind);
  return http_->bind_to_port(options_.bind, options_.port) ? options_.port : 0;
}

// Blocks until listening ends. stop_ is set again afterwards because the loop can end without Stop
// being called, and the join would then wait on a checker that was never told to finish.
void BrickfireServer::Serve() {
  if (options_.checker) checkerThread_ = std::thread([this] { checker_.Run(stop_); });
  http_->listen_after_bind();
  stop_ = true;
  if (checkerThread_.joinable()) checkerThread_.join();
}

// The flag goes up before the listener is stopped, so the checker can begin to finish while Serve
// is still returning.
void BrickfireServer::Stop() {
  stop_ = true;
  http_->stop();
}

void BrickfireServer::Routes() {
  httplib::Server& http = *http_;
  // A replay of an hour is a few megabytes; events and records are far smaller.
  http.set_payload_max_length(std::size_t{8} << 20);
  // Reads and writes each get 5 seconds and 0 microseconds, so a stalled client cannot hold a
  // worker for long.
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  http.set_keep_alive_max_count(100);
  // Unhandled lets routing go on to the handler; Handled would end the request here.
  http.set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
    CommonHeaders(res);
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Rethrows to sort the failure by type. The details go to stderr, while the client gets a fixed
  // text: 503 with a retry time for the store, 500 for the rest.
  http.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
        try {
          std::rethrow_exception(std::move(e));
        } catch (const DatabaseError& fault) {
          std::fprintf(stderr, "brickfire-server: store: %s\n", fault.what());
          res.set_header("Retry-After", "5");
          SendError(res, 503, "the store cannot be reached; try again later");
        } catch (const std::exception& fault) {
          std::fprintf(stderr, "brickfire-server: %s\n", fault.what());
          SendError(res, 500, "the server failed on this request");
        }
      });
  // httplib calls this for error statuses, including those the handlers set. Only an empty body is
  // filled, so a message from SendError stays as written.
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) {
      SendError(res, res.status, res.status == 404 ? "no such path" : "the request is refused");
    }
  });

  // Operators only: a missing token shuts the door for everyone.
  const auto admitted = [this](const httplib::Request& req, httplib::Response& res) {
    // On false the refusal is already in res, so the caller must return without writing. This case
    // is 403 and not 401, as no token the client could send would help.
    if (!token_.Set()) {
      SendError(res, 403, "no operator token is set on this server");
      return false;
    }
    if (!token_.Admits(req.get_header_value("Authorization"))) {
      res.set_header("WWW-Authenticate", "Bearer");
      SendError(res, 401, "the operator token is missing or wrong");
      return false;
    }
    return true;
  };

  http.Get("/api/health", [this](const httplib::Request&, httplib::Response& res) {
    // A round trip to the store, so health is more than a running process; a DatabaseError here
    // becomes the 503 above.
    pool_.Get()->Query("SELECT 1");
    SendJson(res, 200, {{"ok", true}});
  });

  // What the game fetches with --config-url: key -> text, the record under its key.
  http.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
    // Starts as an object so that with nothing published the answer is {} and not null. The record
    // goes in as a text value, not as nested JSON.
    Json body = Json::object();
    if (const auto current = config_.Current()) body["androidApiInfor"] = current->record;
    SendJson(res, 200, body);
  });
  // admitted is captured by value because it is a local of Routes and is gone by the time a
  // request comes.
  http.Get("/api/config/versions",
           [this, admitted](const httplib::Request& req, httplib::Response& res) {
             if (!admitted(req, res)) return;
             Json list = Json::array();
             for (const ConfigStore::Version& v : config_.List()) {
               list.push_back({{"version", v.id},
                               {"record", Json::parse(v.record, nullptr, false)},
                               {"note", v.note},
                               {"publishedAt", v.publishedAt}});
             }
             SendJson(res, 200, list);
           });
  http.Post("/api/config", [this, admitted](const httplib::Request& req, httplib::Response& res) {
    if (!admitted(req, res)) return;
    // With exceptions off, unreadable text gives a discarded value, which is not an object and so
    // ends in the 400 below.
    const Json body = Json::parse(req.body, nullptr, false);
    // The type of note is checked here because body.value would throw on a note that is not a
    // string.
    if (!body.is_object() || !body.contains("record") ||
        !(body["record"].is_object() || body["record"].is_string()) ||
        (body.contains("note") && !body["note"].is_string())) {
      SendError(res, 400, "the body is not {\"record\": {...}, \"note\": \"...\"}");
      return;
    }
    // The record may come nested or as text: {"record": {"a": 1}} and {"record": "{\"a\":1}"} both
    // give {"a":1}.
    const std::string record =
        body["record"].is_string() ? body["record"].get<std::string>() : body["record"].dump();
    std::string fault;
    const auto version = config_.Publish(record, body.value("note", std::string()), fault);
    // 400 means the request has the wrong shape; 422 means the shape is right but Publish refused
    // the record or the note.
    if (!version) {
      SendError(res, 422, fault);
      return;
    }
    SendJson(res, 201, {{"version", *version}});
  });
  http.Post("/api/config/rollback", [this, admitted](const httplib::Request& req,
                                                     httplib::Response& res) {
    if (!admitted(req, res)) return;
    const Json body = Json::parse(req.body, nullptr, false);
    // Only whole JSON numbers pass: 3 is taken, while 3.5 and "3" get the 400.
    if (!body.is_object() || !body.contains("version") || !body["version"].is_number_integer()) {
      SendError(res, 400, "the body is not {\"version\": N}");
      return;
    }
    std::string fault;
    const auto version = config_.Rollback(body["version"].get<std::int64_t>(), fault);
    if (!version) {
      SendError(res, 404, fault);
      return;
    }
    // 201 because a rollback adds a version; the number returned is the new one, not the one asked
    // for.
    SendJson(res, 201, {{"version", *version}});
  });

  http.Post("/api/events", [this](const httplib::Request& req, httplib::Response& res) {
    Send(res, events_.Take(req.remote_addr, req.body));
  });

  http.Post("/api/scores", [this](const httplib::Request& req, httplib::Response& res) {
    Send(res, leaderboard_.Submit(req.body));
  });
  // At most 15 digits, so stoll cannot overflow 64 bits. A longer or non-numeric id matches no
  // route and gets a 404.
  http.Get(R"(/api/scores/(\d{1,15}))",
           [this](const httplib::Request& req, httplib::Response& res) {
             Send(res, leaderboard_.Status(std::stoll(req.matches[1])));
           });
  http.Get("/api/leaderboard", [this](const httplib::Request& req, httplib::Response& res) {
    int stage = 0;
    if (req.has_param("stage")) {
      const std::string text = req.get_param_value("stage");
      // Length and digits are checked before stoi, so it cannot throw: "-1" fails on the sign,
      // "101" on the range, and "007" is read as 7.
      if (text.empty() || text.size() > 3 ||
          text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) > 100) {
        SendError(res, 400, "stage is 1 to 100, or 0 for all stages");
        return;
      }
      stage = std::stoi(text);
    }
    int most = 100;
    if (req.has_param("limit")) {
      const std::string text = req.get_param_value("limit");
      // Three digits cap the limit at 999; "0" and "000" are refused by the last test.
      if (text.empty() || text.size() > 3 ||
          text.find_first_not_of("0123456789") != std::string::npos || std::stoi(text) < 1) {
        SendError(res, 400, "limit is 1 to 999");
        return;
      }
      most = std::stoi(text);
    }
    SendJson(res, 200, leaderboard_.Board(stage, req.get_param_value("all") == "1", most));
  });

  http.Get("/dashboard", [](const httplib::Request&, httplib::Response& res) {
    // script-src 'self' admits /dashboard.js but no inline script, which is why the script has its
    // own route. The page's style block and the legend's style attributes need 'unsafe-inline',
    // and the fetch of the figures needs connect-src 'self'.
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; script-src 'self'; style-src 'unsafe-inline'; "
                   "connect-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'; "
                   "frame-ancestors 'none'");
    res.set_content(Dashboard::Page(), "text/html; charset=utf-8");
  });
  http.Get("/dashboard.js", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(Dashboard::Script(), "text/javascript; charset=utf-8");
  });
  http.Get("/api/admin/figures",
           [this, admitted](const httplib::Request& req, httplib::Response& res) {
             if (!admitted(req, res)) return;
             SendJson(res, 200, dashboard_.Figures());
           });
}

}  // namespace bf::server
