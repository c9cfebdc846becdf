#pragma once
// The tracking test screen's buttons.

#include "platform/core/component.h"

namespace bf {

class FirebaseDemo : public Component {
 public:
  void LogEvent1();
  void LogEvent2();
  void FetchData();
  void ShowApiData();
};

}  // namespace bf
