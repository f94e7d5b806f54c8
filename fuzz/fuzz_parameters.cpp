// Parameter strings: GetParameter on arbitrary texts and names, SetParameter on arbitrary buffers of a
// given size. SetParameter never writes past the buffer, leaves it unchanged when the result does not
// fit, and a value it wrote reads back through GetParameter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "runtime/Parameters.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Plain(std::string_view s, bool isName) {
  for (char c : s)
    if (c == '|' || c == '\0' || (isName && c == '=')) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const size_t bufferSize = in.ConsumeIntegralInRange<size_t>(0, 4096);
  const std::string name = in.ConsumeRandomLengthString(300);
  const std::string value = in.ConsumeRandomLengthString(300);
  const std::string text = in.ConsumeRemainingBytesAsString();

  std::string got;
  kestrane::GetParameter(text.c_str(), name, got);
  Check(got.size() <= kestrane::kParameterResultLength);

  // The buffer holds the text (terminated when it fits) and is watched at both ends by the sanitizer:
  // it is a heap block of exactly bufferSize bytes.
  std::unique_ptr<char[]> buffer(new char[bufferSize > 0 ? bufferSize : 1]);
  const size_t copied = std::min(text.size(), bufferSize);
  std::memcpy(buffer.get(), text.data(), copied);
  if (copied < bufferSize) buffer[copied] = '\0';
  const std::vector<char> before(buffer.get(), buffer.get() + bufferSize);
  const bool written = kestrane::SetParameter(buffer.get(), bufferSize, name, value);
  if (!written) {
    Check(bufferSize == 0 || std::memcmp(before.data(), buffer.get(), bufferSize) == 0);
    return 0;
  }
  Check(std::memchr(buffer.get(), '\0', bufferSize) != nullptr);
  const std::string_view trimmedName = kestrane::TrimParameterText(name);
  const std::string_view trimmedValue = kestrane::TrimParameterText(value);
  if (!trimmedName.empty() && trimmedName.size() <= kestrane::kParameterNameLength && Plain(name, true) &&
      Plain(value, false) && trimmedValue.size() <= kestrane::kParameterResultLength) {
    Check(kestrane::GetParameter(buffer.get(), name, got));
    Check(got == trimmedValue);
  }
  return 0;
}
