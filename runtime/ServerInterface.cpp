#include "runtime/ServerInterface.h"

#include <algorithm>
#include <cstring>

namespace kestrane {

namespace {

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The host hands its texts as zero-terminated strings and may hand none at all.
std::string_view TextOf(const char* text) { return text != nullptr ? std::string_view(text) : std::string_view(); }

void CopyText(const std::string& text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(FoldCase(a[i]));
    const auto cb = static_cast<unsigned char>(FoldCase(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::vector<TCommandLauncher::Entry>::const_iterator TCommandLauncher::LowerBound(std::string_view name) const {
  return std::lower_bound(commands_.begin(), commands_.end(), name,
                          [](const Entry& e, std::string_view n) { return CompareText(e.name, n) < 0; });
}

const TCommandHandler* TCommandLauncher::FindHandler(std::string_view name) const {
  const auto it = LowerBound(name);
  if (it == commands_.end() || CompareText(it->name, name) != 0) return nullptr;
  return it->handler.get();
}

void TCommandLauncher::RegisterCommand(std::string_view name, TCommandProcedure procedure,
                                       TCommandStateProcedure stateProcedure) {
  const auto it = LowerBound(name);
  if (it != commands_.end() && CompareText(it->name, name) == 0) return;
  commands_.insert(it, Entry{std::string(name), std::make_unique<TCommandHandler>(procedure, stateProcedure)});
}

int32_t TCommandLauncher::LaunchCommand(const char* command, const char* parameters, int32_t /*reserved*/,
                                        IInterface* context) {
  const TCommandHandler* handler = FindHandler(TextOf(command));
  if (handler == nullptr || handler->Procedure() == nullptr) return 0;
  // The host calls in through its interface table: no error of the plug-in may unwind into it.
  try {
    return handler->Procedure()(context, parameters != nullptr ? parameters : "");
  } catch (...) {
    return kCommandRaisedError;
  }
}

void TCommandLauncher::GetCommandState(const char* command, const char* parameters, IInterface* context,
                                       int32_t* enabled, int32_t* checked, int32_t* visible, char* caption,
                                       char* imageFile, int32_t textSize) {
  int32_t isEnabled = -1;
  int32_t isChecked = 0;
  int32_t isVisible = -1;
  std::string captionText;
  std::string imageText;
  const TCommandHandler* handler = FindHandler(TextOf(command));
  if (handler != nullptr && handler->StateProcedure() != nullptr) {
    try {
      handler->StateProcedure()(context, parameters != nullptr ? parameters : "", isEnabled, isChecked,
                                isVisible, captionText, imageText);
    } catch (...) {
      isEnabled = 0;  // a command whose state cannot be told is not offered
      captionText.clear();
      imageText.clear();
    }
  }
  if (enabled != nullptr) *enabled = isEnabled;
  if (checked != nullptr) *checked = isChecked;
  if (visible != nullptr) *visible = isVisible;
  CopyText(captionText, caption, textSize);
  CopyText(imageText, imageFile, textSize);
}

// An unbalanced caller may push the counter past its range: it wraps, as the host's own counters do.
void TProcessControl::PostProcess(IInterface* /*context*/, int32_t /*value*/) {
  depth_ = static_cast<int32_t>(static_cast<uint32_t>(depth_) - 1u);
}

void TProcessControl::PreProcess(IInterface* /*context*/, int32_t /*value*/) {
  depth_ = static_cast<int32_t>(static_cast<uint32_t>(depth_) + 1u);
}

}  // namespace kestrane
