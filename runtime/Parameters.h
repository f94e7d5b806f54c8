#pragma once
// Parameter strings: the zero-terminated texts in which the host passes command parameters and returns
// command results, items of the form Name=Value joined by "|".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

inline constexpr size_t kParameterNameLength = 255;
inline constexpr size_t kParameterValueLength = 64000;
inline constexpr size_t kParameterTextLength = 64000;  // the longest text GetParameter keeps and parses
inline constexpr size_t kParameterResultLength = 255;   // the longest value GetParameter answers

class TParameter {
 public:
  TParameter(std::string name, std::optional<std::string> value) : Name(std::move(name)), Value(std::move(value)) {}
  std::string Name;                  // trimmed, at most 255 characters
  std::optional<std::string> Value;  // exactly as written; none for an empty value
};

class TParameterList {
 public:
  // Items that never reach "=" or whose trimmed name is empty define nothing.
  static TParameterList Parse(std::string_view text);

  // The first parameter whose name matches, both trimmed and compared without regard to ASCII case.
  const TParameter* Find(std::string_view name) const;
  TParameter* Find(std::string_view name);
  // Replaces the value where the parameter stands, or appends it; nothing for an empty trimmed name.
  void Set(std::string_view name, std::string_view value);
  // "|" between parameters, each as name "=" value, a parameter without value as name "=" and a blank.
  std::string Text() const;

  const std::vector<TParameter>& Items() const { return items_; }
  size_t Count() const { return items_.size(); }

 private:
  std::vector<TParameter> items_;
};

// Blanks and control characters removed at both ends.
std::string_view TrimParameterText(std::string_view text);

// Looks a name up in a parameter text. The value is emptied first; it answers the value cut to 255
// characters and trimmed. The last text is kept with its parsed list, so asking the same text for
// several names parses it once. Texts longer than 64000 characters are taken by their first 64000.
// `longest` lets a caller that must not act on a cut value (a path) see the value whole and refuse it.
bool GetParameter(const char* text, std::string_view name, std::string& value,
                  size_t longest = kParameterResultLength);
// How many times GetParameter has parsed a text (for diagnostics).
uint64_t GetParameterParseCount();

// Changes or adds one parameter of the text held in the buffer of `size` bytes and rewrites it. The text
// read is the buffer's up to its terminator or its end. When the new text (with its terminator) does not
// fit, the buffer is left as it was and the answer is false.
bool SetParameter(char* buffer, size_t size, std::string_view name, std::string_view value);

}  // namespace kestrane
