#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantle {

// The mail classes' text fields, and the text that header decoding takes and gives, hold at most this
// many bytes; longer text is cut.
inline constexpr std::size_t kMaxHeaderText = 255;

inline bool IsBlankOrControl(unsigned char c) {
    return c <= 0x20 || c == 0x7F;
}

// Removes blanks and control characters at both ends; bytes from 0x80 up (UTF-8, Latin-1) stay.
std::string_view TrimHeaderText(std::string_view text);

inline std::string CutHeaderText(std::string_view text) {
    return std::string(text.substr(0, kMaxHeaderText));
}

// ASCII letters only: other bytes compare as they are.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
std::string UpperAscii(std::string_view text);

}  // namespace vantle
