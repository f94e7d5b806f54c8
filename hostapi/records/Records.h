#pragma once
// How the record descriptions in this folder are written, and what they give the three sides that read
// them: the host-function table (hostapi/api/*.def), the plug-in's mirrors (pcb/) and the simulated
// editor's store and record queries (host/editor/).
//
// A record is a list macro, PCBREC_<NAME>(F, E), with one row per field in the order the host function
// takes them:
//
//   F(type, param, Mirror, store[, kind])   a field the record declares itself
//   E(type, param, Mirror, store[, kind])   a field declared elsewhere: in the part every object starts
//                                           with, or an entry of an array that the record declares
//
// type is what the host function's pointer points to; param names that parameter; Mirror is the field
// (member or entry) in the plug-in's mirror and store the one in the editor's record. kind, one of the
// tags below, says how the two sides keep the value; a plain value when it is left out.
//
// So a field added to a record is one row here: the host function gets its parameter, the mirror and the
// store their member (an F row), and both exchanges pass it on in its place.

#include <cstddef>
#include <string>

#include "hostapi/PcbApiTable.h"

namespace pcbrec {

// The kinds of field.
struct Value {};  // the same type on both sides, exchanged as it is
struct Flag {};   // a byte 0 or 1: the plug-in keeps a bool, the editor keeps 1 for any non-zero byte
// A kPcbApiTextSize-byte buffer: on write the host reads a zero-terminated text and keeps at most HostKeep
// characters of it; on read the plug-in keeps at most PluginKeep characters of what the host wrote.
template <std::size_t PluginKeep = kPcbApiTextSize - 1, std::size_t HostKeep = kPcbApiTextSize - 1>
struct Text {
  static constexpr std::size_t kPluginKeep = PluginKeep;
  static constexpr std::size_t kHostKeep = HostKeep;
};
struct Given {};        // the host hands it out and a write leaves it as it is
struct VertexCount {};  // the corners of a vertex list, 0..kPcbApiMaxVertexCount
struct VertexList {};   // kPcbApiMaxVertices PcbApiVertex entries, VertexCount + 1 of them in use

template <class K = Value>
using Kind = K;

// The type that holds a field of the kind, on both sides; each side holds flags and vertex lists in a
// form of its own.
template <class T, class K>
struct HeldOf {
  using type = T;
};
template <std::size_t P, std::size_t H>
struct HeldOf<char, Text<P, H>> {
  using type = std::string;
};

}  // namespace pcbrec

// The kind tag of a row's optional last column.
#define PCBREC_KIND(...) ::pcbrec::Kind<__VA_OPT__(::pcbrec::__VA_ARGS__)>

// A row as a parameter of the host function, and a record query's parameter list: the TransferMode
// byte, the object's handle, then one pointer per field.
#define PCBREC_PARAM(type, param, ...) , type* param
#define PCBREC_PARAMS(LIST) (uint8_t mode, int32_t object LIST(PCBREC_PARAM, PCBREC_PARAM))

// A row that a use passes over.
#define PCBREC_SKIP(...)

#include "hostapi/records/Groups.def"
#include "hostapi/records/Objects.def"
#include "hostapi/records/Rules.def"

// A field as the member of the same name as its parameter, and one entry of a polygon's vertex list as
// the host lays it out.
#define PCBREC_HOST_MEMBER(type, param, ...) type param;
#pragma pack(push, 1)
struct PcbApiVertex {
  PCBREC_VERTEX(PCBREC_HOST_MEMBER, PCBREC_SKIP)
};
#pragma pack(pop)
static_assert(sizeof(PcbApiVertex) == 37, "the host's vertex record is 37 bytes");
