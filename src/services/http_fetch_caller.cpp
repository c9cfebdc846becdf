// The browser build's HTTP: the browser's fetch in place of sockets, so the game carries no
// HTTP library of its own there. The caps of HttpLimits hold as on the desktop: the whole
// exchange within totalTimeout, the answer cut at maxBytes. The browser follows redirects
// itself (http and https only) and sends nothing the page's origin may not: a server of
// another origin must allow it (CORS), and expose Retry-After for the throttle to see it.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <map>
#include <utility>

#include "services/http_caller.h"

namespace bf {

namespace {

// Requests in flight, by id, with what hears their answer. Main thread only.
std::map<int, std::function<void(HttpAnswer)>> waiting;
int lastId = 0;

// clang-format off
EM_JS(void, brickfire_fetch_start, (int id, const char* method, const char* url, const char* body,
                                    int bodyLength, const char* type, double maxBytes,
                                    double timeoutMs), {
  const controller = new AbortController();
  Module.brickfireFetches = Module.brickfireFetches || {};
  Module.brickfireFetches[id] = controller;
  let timedOut = false;
  const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
  const init = {method: UTF8ToString(method), signal: controller.signal, cache: 'no-store',
                credentials: 'omit', headers: {'Accept': 'application/json'}};
  if (bodyLength > 0) {
    init.body = HEAPU8.slice(body, body + bodyLength);
    init.headers['Content-Type'] = UTF8ToString(type);
  }
  const pass = (bytes) => {
    const at = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, at);
    HEAPU8[at + bytes.length] = 0;
    return at;
  };
  // Kinds as HttpAnswer::Kind counts them: 0 answered, 1 too large, 2 timed out, 3 unreachable.
  const finish = (kind, status, bytes, retryAfter, detail) => {
    clearTimeout(timer);
    if (Module.brickfireFetches[id] !== controller) return;  // cancelled meanwhile
    delete Module.brickfireFetches[id];
    const text = new TextEncoder();
    const b = pass(bytes), r = pass(text.encode(retryAfter)), d = pass(text.encode(detail));
    _brickfire_fetch_done(id, kind, status, b, bytes.length, r, d);
    _free(b);
    _free(r);
    _free(d);
  };
  const tooLarge = () => {
    controller.abort();
    finish(1, 0, new Uint8Array(0), "", 'the answer is over ' + maxBytes + ' bytes');
  };
  (async () => {
    const response = await fetch(UTF8ToString(url), init);
    if (Number(response.headers.get('Content-Length') || 0) > maxBytes) return tooLarge();
    const reader = response.body.getReader();
    const parts = [];
    let total = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      total += value.length;
      if (total > maxBytes) return tooLarge();
      parts.push(value);
    }
    const all = new Uint8Array(total);
    let at = 0;
    for (const part of parts) {
      all.set(part, at);
      at += part.length;
    }
    finish(0, response.status, all, response.headers.get('Retry-After') || "", "");
  })().catch((error) => {
    if (timedOut) {
      finish(2, 0, new Uint8Array(0), "", 'no whole answer within ' + timeoutMs + ' ms');
    } else {
      finish(3, 0, new Uint8Array(0), "", 'no answer (' + error + ')');
    }
  });
});

EM_JS(void, brickfire_fetch_abort, (int id), {
  const controller = Module.brickfireFetches && Module.brickfireFetches[id];
  if (!controller) return;
  delete Module.brickfireFetches[id];
  controller.abort();
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void brickfire_fetch_done(int id, int kind, int status,
                                                          const char* body, int length,
                                                          const char* retryAfter,
                                                          const char* detail) {
  const auto it = waiting.find(id);
  if (it == waiting.end()) return;
  auto done = std::move(it->second);
  waiting.erase(it);
  HttpAnswer answer;
  answer.kind = static_cast<HttpAnswer::Kind>(kind);
  answer.status = status;
  answer.body.assign(body, static_cast<std::size_t>(length));
  answer.retryAfter = retryAfter;
  answer.detail = detail;
  if (done) done(std::move(answer));
}

HttpAnswer HttpCaller::Send(const std::string&, HttpAddress, const std::string&, const std::string&,
                            const HttpLimits&) {
  HttpAnswer answer;
  answer.kind = HttpAnswer::Kind::Unreachable;
  answer.detail = "the browser build sends with Start, not from a thread";
  return answer;
}

void HttpCaller::Start(const std::string& method, const HttpAddress& address,
                       const std::string& body, const std::string& contentType,
                       const HttpLimits& limits, std::function<void(HttpAnswer)> done) {
  if (canceled_) return;
  const int id = ++lastId;
  fetch_ = id;
  waiting[id] = [this, id, done = std::move(done)](HttpAnswer answer) {
    if (fetch_ == id) fetch_ = 0;
    done(std::move(answer));
  };
  brickfire_fetch_start(id, method.c_str(), address.ToString().c_str(), body.data(),
                        static_cast<int>(body.size()), contentType.c_str(),
                        static_cast<double>(limits.maxBytes),
                        static_cast<double>(limits.totalTimeout.count()));
}

void HttpCaller::Cancel() {
  canceled_ = true;
  if (fetch_ == 0) return;
  waiting.erase(fetch_);
  brickfire_fetch_abort(fetch_);
  fetch_ = 0;
}

void HttpCaller::CancelAndJoin(std::thread& worker, const std::atomic<bool>&) {
  Cancel();
  if (worker.joinable()) worker.join();
}

}  // namespace bf

#endif
