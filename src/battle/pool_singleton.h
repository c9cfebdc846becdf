#pragma once
// A component that brings its own pool.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/pool.h"
#include "platform/core/static_resets.h"

namespace bf {

template <class T>
class PoolSingleton : public Component {
 public:
  static inline Handle<bf::Pool> Pool;
  // Naming the flag makes each T's reset register (a template's static is made only when used).
  PoolSingleton() { (void)staticsReset_; }
  void OnCreate() override { Pool = Handle<bf::Pool>(&GetObject().Add<bf::Pool>()); }

 private:
  static inline const bool staticsReset_ = StaticResets::Add([] { Pool = {}; });
};

}  // namespace bf
