#pragma once
// A stand-in for the host's PCB editor that records what the mirrors hand it and hands out numbered
// values, so that tests see the exact order of fields in every exchange.
//
// Reading (mode 1, or a query without a mode): each out field in argument order receives the next number
// of a counter ("t<n>" for a text). Writing (mode 0 or 2): each field's value is recorded. Both sequences
// are kept as texts, in order, across calls, together with the call names and their by-value arguments.
// Fields that are bools on the host side receive 1, so that a read value written back is the same.

#include <map>
#include <string>
#include <vector>

namespace kestrane::testing {

struct Recording {
  std::vector<std::string> calls;      // "PcbApi_QueryTrack(1,7)": name and by-value arguments
  std::vector<std::string> handedOut;  // values written into out fields while reading
  std::vector<std::string> handedOutBy;  // the function that handed out each of them
  std::vector<std::string> seen;       // values taken from the fields while writing
  int counter = 0;
  std::map<std::string, int> answers;      // answer of a function (default 0)
  std::map<std::string, int> fixedValues;  // a function whose numeric out fields all receive this value

  void Clear() { *this = Recording{}; }
  // The calls whose name begins with the text.
  std::vector<std::string> CallsOf(const std::string& name) const;
  std::vector<std::string> CallNames() const;
};

Recording& Rec();

// A field value as the recorder writes it down.
std::string FieldText(double value);
inline std::string FieldText(const std::string& text) { return text; }

// Binds every function of the table to the recorder (and clears it); BindPcbApi() binds the real ones.
void InstallRecordingHost();

}  // namespace kestrane::testing
