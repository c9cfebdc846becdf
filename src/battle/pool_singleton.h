#pragma once
// A component that brings its own pool.

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/pool.h"

namespace bf {

template <class T>
class PoolSingleton : public Component {
 public:
  static inline Handle<bf::Pool> Pool;
  void OnCreate() override { Pool = Handle<bf::Pool>(&GetObject().AddComponent<bf::Pool>()); }
};

}  // namespace bf
