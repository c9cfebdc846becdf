// The configuration server's answer: one JSON object of key -> text.
// fuzz-seeds: fuzz/seeds/remote_answer/*

#include <cstddef>
#include <cstdint>
#include <string>

#include "services/http_remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto values = bf::HttpRemoteConfig::ParseValues(
      std::string(reinterpret_cast<const char*>(data), size), &error);
  if (!values && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
