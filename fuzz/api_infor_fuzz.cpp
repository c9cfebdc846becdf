// The app configuration record, and the text it writes back.
// fuzz-seeds: fuzz/seeds/api_infor/*

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/api_infor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto record =
      bf::ApiInfor::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (record) record->ToJson();
  return 0;
}
