#pragma once
// A mirror's record exchange from the record's description (hostapi/records): the members that hold the
// fields, and the call that hands the host one pointer per field in the host's order.
//
// Each field is passed as an argument object: a plain value as a pointer to the member itself, a flag or
// a text as a pointer to a copy in the host's form (a byte, a text buffer) that a read takes back once the
// host has answered. The objects live for the call alone, as the locals of a hand-written exchange would.

#include <cstdint>
#include <string>
#include <utility>

#include "hostapi/PcbApiTable.h"
#include "pcb/HostText.h"
#include "pcb/Pcbtypes.h"

namespace kestrane::mirror {

// The member type that holds a field of the kind: a flag as a bool.
template <class T, class Kind>
struct MemberOf : pcbrec::HeldOf<T, Kind> {};
template <>
struct MemberOf<uint8_t, pcbrec::Flag> {
  using type = bool;
};
template <class T, class Kind>
using Member = typename MemberOf<T, Kind>::type;

// The argument object of a field: Ptr() is what the host function takes, Back() takes a read's answer.
// Made for one call only.
template <class T, class Kind>
struct FieldArg;

template <class T>
struct FieldArg<T, pcbrec::Value> {
  T* field;
  FieldArg(TransferMode, const auto&, T& f) : field(&f) {}
  FieldArg(const FieldArg&) = delete;
  T* Ptr() const { return field; }
  void Back() const {}
};

// The host leaves it as it is on a write; the mirror hands over its own all the same.
template <class T>
struct FieldArg<T, pcbrec::Given> : FieldArg<T, pcbrec::Value> {
  using FieldArg<T, pcbrec::Value>::FieldArg;
};

template <>
struct FieldArg<uint8_t, pcbrec::Flag> {
  bool& field;
  uint8_t byte;
  FieldArg(TransferMode, const auto&, bool& f) : field(f), byte(f ? 1 : 0) {}
  FieldArg(const FieldArg&) = delete;
  uint8_t* Ptr() { return &byte; }
  void Back() { field = byte != 0; }
};

template <std::size_t PluginKeep, std::size_t HostKeep>
struct FieldArg<char, pcbrec::Text<PluginKeep, HostKeep>> {
  std::string& field;
  THostText buffer;
  FieldArg(TransferMode, const auto&, std::string& f) : field(f), buffer(f) {}
  FieldArg(const FieldArg&) = delete;
  char* Ptr() { return buffer.Data(); }
  void Back() { field = buffer.Get(PluginKeep); }
};

// Calls the host function with each field's pointer; a read then takes the answered fields back, in
// record order. The host's answer.
template <class Call, class... Field>
int32_t Exchange(TransferMode mode, Call&& call, Field&&... fields) {
  int32_t const result = std::forward<Call>(call)(fields.Ptr()...);
  if (mode == ReadFromHost) (fields.Back(), ...);
  return result;
}

}  // namespace kestrane::mirror

// The members of a mirror that hold the record's own fields (the F rows), in record order.
#define KESTRANE_MIRROR_MEMBER(type, param, mirrorField, storeField, ...) \
  ::kestrane::mirror::Member<type, PCBREC_KIND(__VA_ARGS__)> mirrorField{};
#define KESTRANE_MIRROR_FIELDS(LIST) LIST(KESTRANE_MIRROR_MEMBER, PCBREC_SKIP)

// Inside a member function with `mode` in scope: the host's answer of the query fn called with the given
// leading arguments and then every field of the record.
#define KESTRANE_MIRROR_ARG(type, param, mirrorField, storeField, ...) \
  , ::kestrane::mirror::FieldArg<type, PCBREC_KIND(__VA_ARGS__)>(mode, *this, mirrorField)
#define KESTRANE_EXCHANGE(LIST, fn, ...)                                                                  \
  ::kestrane::mirror::Exchange(                                                                           \
      mode, [&](auto*... fields) { return ::kestrane::pcbapi::fn(__VA_ARGS__, fields...); } LIST( \
                KESTRANE_MIRROR_ARG, KESTRANE_MIRROR_ARG))

// Inside a mirror's Update: the two flag calls every kind's exchange begins with, then the record query.
#define KESTRANE_KIND_EXCHANGE(LIST, fn) (ExchangeBitFields(mode), KESTRANE_EXCHANGE(LIST, fn, mode, Handle))

// A property of the mirrors' interface that a kind answers from its own member of the same name.
#define KESTRANE_PROPERTY(Name)                              \
  decltype(Name) Get##Name() const override { return Name; } \
  void Set##Name(decltype(Name) v) override { Name = v; }
