// Server addresses as the services read them from their settings, and a redirect's location
// resolved against one (input: the address, a newline, the location).
// fuzz-seeds: fuzz/seeds/http_address/*

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/http_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t split = text.find('\n');
  std::string error;
  const auto address = bf::HttpAddress::Parse(text.substr(0, split), &error);
  if (address && split != std::string_view::npos) address->Resolve(text.substr(split + 1), &error);
  return 0;
}
