#pragma once
// A callable without arguments kept in place: what a tween runs when it completes.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace bf {

/// Move-only. A callable of up to kBytes (a lambda holding a handle and a number or two) lives
/// inside the action, so making one allocates nothing; std::function allocates past 16 bytes,
/// which made a delayed call with a handle and a serial cost a heap block in its frame. A
/// larger callable is kept on the heap.
class InlineAction {
 public:
  static constexpr std::size_t kBytes = 48;

  InlineAction() = default;
  InlineAction(std::nullptr_t) {}
  template <class F, class D = std::decay_t<F>,
            std::enable_if_t<!std::is_same_v<D, InlineAction> && std::is_invocable_v<D&>, int> = 0>
  InlineAction(F&& f) {
    // An empty std::function or a null function pointer stays an empty action.
    if constexpr (std::is_constructible_v<bool, const D&>) {
      if (!static_cast<bool>(f)) return;
    }
    if constexpr (kFits<D>) {
      ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
    } else {
      ::new (static_cast<void*>(buffer_)) D*(new D(std::forward<F>(f)));
    }
    ops_ = &kOps<D>;
  }
  InlineAction(InlineAction&& other) noexcept { Take(other); }
  InlineAction& operator=(InlineAction&& other) noexcept {
    if (this != &other) {
      Reset();
      Take(other);
    }
    return *this;
  }
  InlineAction(const InlineAction&) = delete;
  InlineAction& operator=(const InlineAction&) = delete;
  ~InlineAction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  void operator()() { ops_->call(buffer_); }

 private:
  struct Ops {
    void (*call)(void*);
    void (*move)(void* from, void* to);  // to is raw storage; from is left destroyed
    void (*destroy)(void*);
  };
  template <class D>
  static constexpr bool kFits =
      sizeof(D) <= kBytes &&
      alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
  template <class D>
  static D& Held(void* p) {
    if constexpr (kFits<D>) {
      return *std::launder(static_cast<D*>(p));
    } else {
      return **std::launder(static_cast<D**>(p));
    }
  }
  template <class D>
  static constexpr Ops kOps{[](void* p) { Held<D>(p)(); },
                            [](void* from, void* to) {
                              if constexpr (kFits<D>) {
                                D& d = Held<D>(from);
                                ::new (to) D(std::move(d));
                                d.~D();
                              } else {
                                ::new (to) D*(*std::launder(static_cast<D**>(from)));
                              }
                            },
                            [](void* p) {
                              if constexpr (kFits<D>) {
                                Held<D>(p).~D();
                              } else {
                                delete *std::launder(static_cast<D**>(p));
                              }
                            }};

  void Take(InlineAction& other) noexcept {
    if (!other.ops_) return;
    other.ops_->move(other.buffer_, buffer_);
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }
  void Reset() {
    if (!ops_) return;
    const Ops* ops = ops_;
    ops_ = nullptr;
    ops->destroy(buffer_);
  }

  alignas(std::max_align_t) unsigned char buffer_[kBytes];
  const Ops* ops_ = nullptr;
};

}  // namespace bf
