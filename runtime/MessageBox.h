#pragma once
// The host runtime's modal message boxes: a caption, a text and an OK button. Without a host they show
// nothing and return at once.

#include <string_view>

namespace kestrane::runtime {

inline constexpr const char* kErrorBoxCaption = "Tindale Error";
inline constexpr const char* kInformationBoxCaption = "Tindale Information";

void ShowMessageBox(std::string_view caption, std::string_view text);
inline void ShowErrorBox(std::string_view text) { ShowMessageBox(kErrorBoxCaption, text); }
inline void ShowInformationBox(std::string_view text) { ShowMessageBox(kInformationBoxCaption, text); }

}  // namespace kestrane::runtime
