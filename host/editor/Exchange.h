#pragma once
// Field exchange of the record queries: mode 1 hands the stored value to the caller, modes 0 and 2 take the
// caller's value. A null field pointer is passed over, so that a caller can never make the editor write
// through it or read from it.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "hostapi/PcbApiTable.h"

namespace harnix::xchg {

enum class Dir { Read, Write, Invalid };

// Written as two comparisons that the callers' own tests of the direction fold into.
inline Dir DirOf(std::uint8_t mode) { return mode > 2 ? Dir::Invalid : mode == 1 ? Dir::Read : Dir::Write; }

// The direction as a type: an exchange made for one direction tests no mode per field.
using ReadDir = std::integral_constant<Dir, Dir::Read>;
using WriteDir = std::integral_constant<Dir, Dir::Write>;
inline constexpr ReadDir kRead{};
inline constexpr WriteDir kWrite{};

template <Dir D, class T>
inline void Field(std::integral_constant<Dir, D>, T& stored, T* p) {
  if (p == nullptr) return;
  if constexpr (D == Dir::Read)
    *p = stored;
  else
    stored = *p;
}

template <class T>
inline void Field(Dir d, T& stored, T* p) {
  if (p == nullptr) return;
  if (d == Dir::Read)
    *p = stored;
  else
    stored = *p;
}

// A bool byte: the editor keeps 0 or 1 whatever non-zero value it is given.
template <Dir D>
inline void Bool(std::integral_constant<Dir, D>, std::uint8_t& stored, std::uint8_t* p) {
  if (p == nullptr) return;
  if constexpr (D == Dir::Read)
    *p = stored;
  else
    stored = *p != 0 ? 1 : 0;
}
inline void Bool(Dir d, std::uint8_t& stored, std::uint8_t* p) {
  if (p == nullptr) return;
  if (d == Dir::Read)
    *p = stored;
  else
    stored = *p != 0 ? 1 : 0;
}

// The characters taken of a caller's zero-terminated text: never more than 255, nor more than `keep`.
inline std::size_t TextInLength(const char* p, std::size_t keep) {
  return std::min(strnlen(p, kPcbApiTextSize - 1), keep);
}

// Reads a caller's zero-terminated text, never more than 255 characters of it.
inline std::string TextIn(const char* p, std::size_t keep = kPcbApiTextSize - 1) {
  if (p == nullptr) return {};
  return std::string(p, TextInLength(p, keep));
}

// Writes at most 255 characters and the terminator into a caller's 256-byte buffer.
inline void TextOut(const std::string& s, char* p) {
  if (p == nullptr) return;
  const std::size_t n = std::min<std::size_t>(s.size(), kPcbApiTextSize - 1);
  std::memcpy(p, s.data(), n);
  p[n] = '\0';
}

// A write takes the caller's text into the stored one in place: records are written several times while
// an object is built, and the stored text mostly has the room already.
inline void Text(Dir d, std::string& stored, char* p, std::size_t keep = kPcbApiTextSize - 1) {
  if (p == nullptr) return;
  if (d == Dir::Read)
    TextOut(stored, p);
  else if (*p == '\0')
    stored.clear();  // most source links and many names are empty: no scan and no copy for those
  else
    stored.assign(p, TextInLength(p, keep));
}

// One field of a record query as the kind in the record's description says; d a direction (as a type or a
// value), r the record, stored the field in it and p the caller's pointer.
template <class Kind>
struct FieldOf {
  template <class D, class R, class T>
  static void Exchange(D d, R&, T& stored, T* p) {
    Field(d, stored, p);
  }
};

template <>
struct FieldOf<pcbrec::Flag> {
  template <class D, class R>
  static void Exchange(D d, R&, std::uint8_t& stored, std::uint8_t* p) {
    Bool(d, stored, p);
  }
};

template <std::size_t PluginKeep, std::size_t HostKeep>
struct FieldOf<pcbrec::Text<PluginKeep, HostKeep>> {
  template <class D, class R>
  static void Exchange(D d, R&, std::string& stored, char* p) {
    Text(d, stored, p, HostKeep);
  }
};

// Handed out on a read; a write leaves the stored value as it is.
template <>
struct FieldOf<pcbrec::Given> {
  template <class D, class R, class T>
  static void Exchange(D d, R&, const T& stored, T* p) {
    if (d == Dir::Read && p != nullptr) *p = stored;
  }
};

// A count the record's vertex array cannot hold is refused by the query before any field is taken.
template <>
struct FieldOf<pcbrec::VertexCount> : FieldOf<pcbrec::Value> {};

}  // namespace harnix::xchg
