// service_stub: the loopback configuration and analytics server for trying the remote update
// by hand. service_stub [--port N] [--record FILE]

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "scene/services_scene.h"
#include "service_stub.h"
#include "services/api_infor.h"

namespace {

volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
  gStop = 1;
}

// What the stub serves unless told otherwise: the default record without the banner, a
// change anyone can see at the next start.
std::string ChangedRecord() {
  bf::ApiInfor record = bf::DefaultApiInfor();
  // Raised by one, not assigned from a literal: GCC 12 warns falsely (-Wrestrict) on that.
  record.version = std::to_string(std::stoi("0" + record.version) + 1);
  record.admob.bannerId.clear();
  return record.ToJson();
}

int Usage(const char* why) {
  if (why) std::fprintf(stderr, "service_stub: %s\n", why);
  std::fprintf(why ? stderr : stdout,
               "usage: service_stub [--port N] [--record FILE]\n"
               "Serves on 127.0.0.1 only:\n%s",
               bf::ServiceStub::Paths());
  return why ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8765;
  std::string record = ChangedRecord();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") return Usage(nullptr);
    if (i + 1 >= argc) return Usage(("no value after " + arg).c_str());
    const std::string value = argv[++i];
    if (arg == "--port") {
      try {
        port = std::stoi(value);
      } catch (...) {
        port = -1;
      }
      if (port < 0 || port > 65535) return Usage("--port wants 0 to 65535");
    } else if (arg == "--record") {
      std::ifstream in(value, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      if (!in) return Usage(("cannot read " + value).c_str());
      std::string error;
      if (!bf::ApiInfor::FromJson(text.str(), &error)) {
        return Usage((value + " is not a record: " + error).c_str());
      }
      record = text.str();
    } else {
      return Usage(("unknown option " + arg).c_str());
    }
  }
  bf::ServiceStub stub(record);
  const int bound = stub.Start(port);
  if (bound == 0) {
    std::fprintf(stderr, "service_stub: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("service stub on %s (Ctrl+C stops it)\n%s", stub.Url("").c_str(),
              bf::ServiceStub::Paths());
  std::fflush(stdout);
  while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  stub.Stop();
  return 0;
}
