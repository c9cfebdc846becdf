#pragma once
// A component that brings its own pool.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/pool.h"

namespace bf {

template <class T>
class PoolSingleton : public Component {
 public:
  static inline Handle<bf::Pool> Pool;
  void OnCreate() override { Pool = Handle<bf::Pool>(&GetObject().Add<bf::Pool>()); }
};

}  // namespace bf
