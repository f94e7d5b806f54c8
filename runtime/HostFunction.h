#pragma once
// A host function bound by name at run time. Calling an unbound one does nothing and answers the value
// fixed for it, so that the importer runs on without the host (the host decides what it offers).

#include <type_traits>

namespace kestrane::runtime {

template <class Signature, auto Unbound = 0>
class HostFunction;

template <class R, class... Args, auto Unbound>
class HostFunction<R(Args...), Unbound> {
 public:
  using Pointer = R (*)(Args...);

  explicit constexpr HostFunction(const char* name) : name_(name) {}

  R operator()(Args... args) const {
    if (fn_ != nullptr) return fn_(args...);
    if constexpr (!std::is_void_v<R>) return static_cast<R>(Unbound);
  }

  const char* Name() const { return name_; }
  bool Bound() const { return fn_ != nullptr; }
  // The bound function itself (nullptr when unbound), for a caller that calls it too often for the check
  // above: it calls the pointer directly, after its own test.
  Pointer Target() const { return fn_; }
  void Bind(void (*raw)()) { fn_ = reinterpret_cast<Pointer>(raw); }

 private:
  const char* name_;
  Pointer fn_ = nullptr;
};

// One row of a binding table: a name and the function that takes the looked-up address.
struct HostFunctionSlot {
  const char* name;
  void (*bind)(void (*raw)());
};

}  // namespace kestrane::runtime
