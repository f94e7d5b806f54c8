#include "RecordingHost.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>
#include <type_traits>

#include "pcb/PCBProcs.h"

namespace kestrane::testing {

Recording& Rec() {
  static Recording r;
  return r;
}

std::vector<std::string> Recording::CallsOf(const std::string& name) const {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.compare(0, name.size(), name) == 0 && (c.size() == name.size() || c[name.size()] == '(')) out.push_back(c);
  return out;
}

std::vector<std::string> Recording::CallNames() const {
  std::vector<std::string> out;
  for (const std::string& c : calls) out.push_back(c.substr(0, c.find('(')));
  return out;
}

namespace {

// Out fields that the host keeps as bools: function name and position among the out fields.
const std::map<std::string, std::set<int>>& BoolFields() {
  static const std::map<std::string, std::set<int>> fields = {
      {"PcbApi_QueryText", {11}},      {"PcbApi_QueryPad", {20}},           {"PcbApi_QueryPolygon", {11, 13}},
      {"PcbApi_QueryLayer", {3}},      {"PcbApi_QueryInternalPlane", {3}},  {"PcbApi_QueryBoard", {7}},
  };
  return fields;
}

struct Call {
  const char* name = "";
  bool read = true;
  int ordinal = 0;
  std::string args;
};

std::string Number(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}

void AddArg(Call& c, const std::string& text) {
  if (!c.args.empty()) c.args += ",";
  c.args += text;
}

bool IsBoolField(const Call& c) {
  auto it = BoolFields().find(c.name);
  return it != BoolFields().end() && it->second.count(c.ordinal) != 0;
}

template <class T>
void OutField(Call& c, T* p) {
  if constexpr (!std::is_arithmetic_v<T>) {
    return;  // a record the recorder does not look into
  } else {
  Recording& r = Rec();
  if (c.read) {
    int const n = ++r.counter;
    auto fixed = r.fixedValues.find(c.name);
    T value;
    if (IsBoolField(c)) value = 1;
    else if (fixed != r.fixedValues.end()) value = static_cast<T>(fixed->second);
    else if constexpr (std::is_floating_point_v<T>) value = n + 0.5;
    else if constexpr (sizeof(T) == 1) value = static_cast<T>(n % 200 + 1);
    else value = static_cast<T>(n);
    *p = value;
    r.handedOut.push_back(Number(static_cast<double>(value)));
    r.handedOutBy.push_back(c.name);
  } else {
    r.seen.push_back(Number(static_cast<double>(*p)));
  }
  }
}

void OutField(Call& c, char* p) {
  Recording& r = Rec();
  if (c.read) {
    std::string const text = "t" + std::to_string(++r.counter);
    std::memcpy(p, text.c_str(), text.size() + 1);
    r.handedOut.push_back(text);
    r.handedOutBy.push_back(c.name);
  } else {
    r.seen.push_back(std::string(p, strnlen(p, kPcbApiTextSize)));
  }
}

void OutField(Call& c, PcbApiVertex* p) {
  Recording& r = Rec();
  if (c.read) {
    int const n = ++r.counter;
    p[0].x = n;
    r.handedOut.push_back(Number(n));
    r.handedOutBy.push_back(c.name);
  } else {
    r.seen.push_back(Number(p[0].x));
  }
}

template <class T>
void Visit(Call& c, T a) {
  if constexpr (std::is_pointer_v<T>) {
    if constexpr (std::is_const_v<std::remove_pointer_t<T>>) {
      AddArg(c, a ? std::string(a) : std::string("(null)"));
    } else {
      OutField(c, a);
      ++c.ordinal;
    }
  } else if constexpr (std::is_arithmetic_v<T>) {
    AddArg(c, Number(static_cast<double>(a)));
  } else {
    AddArg(c, "?");
  }
}

template <class HF>
struct SignatureOf;
template <class S, auto U>
struct SignatureOf<runtime::HostFunction<S, U>> {
  using type = S;
};

template <auto& Fn, class S>
struct Fake;
template <auto& Fn, class R, class... A>
struct Fake<Fn, R(A...)> {
  static R Call(A... a) {
    kestrane::testing::Call c;
    c.name = Fn.Name();
    if constexpr (sizeof...(A) > 0) {
      using First = std::tuple_element_t<0, std::tuple<A...>>;
      if constexpr (std::is_same_v<First, uint8_t>) c.read = std::get<0>(std::tuple<A...>(a...)) == 1;
    }
    (Visit(c, a), ...);
    Rec().calls.push_back(std::string(Fn.Name()) + "(" + c.args + ")");
    if constexpr (!std::is_void_v<R>) {
      auto it = Rec().answers.find(Fn.Name());
      return static_cast<R>(it == Rec().answers.end() ? 0 : it->second);
    }
  }
};

template <auto& Fn>
void Install() {
  using S = typename SignatureOf<std::remove_cvref_t<decltype(Fn)>>::type;
  Fn.Bind(reinterpret_cast<void (*)()>(&Fake<Fn, S>::Call));
}

}  // namespace

std::string FieldText(double value) { return Number(value); }

void InstallRecordingHost() {
  Rec().Clear();
#define PCBAPI(name, unbound, R, params) Install<pcbapi::name>();
#include "hostapi/PcbApiTable.def"
#undef PCBAPI
}

}  // namespace kestrane::testing
