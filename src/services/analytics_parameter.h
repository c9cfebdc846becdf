#pragma once
// One parameter of an analytics event: a named text, 64-bit integer or double.

#include <cstdint>
#include <string>
#include <variant>

namespace bf {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
  bool operator==(const AnalyticsParameter&) const = default;
};

}  // namespace bf
