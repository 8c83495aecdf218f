/*
 * Byte-level helpers for header text: trimming of blanks and control bytes at both ends, and
 * ASCII-only case folding for prefix tests and upper-casing. No locale is consulted, so bytes from
 * 0x80 up pass through unchanged.
 */
#include "mail/header_text.h"

namespace vantle {
namespace {

char UpperAsciiChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// Returns a view into text, so the caller must keep text alive. Empty or all-blank text gives an
// empty view, because the second loop stops at begin.
std::string_view TrimHeaderText(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlankOrControl(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && IsBlankOrControl(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(begin, end - begin);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (UpperAsciiChar(text[i]) != UpperAsciiChar(prefix[i])) {
            return false;
        }
    }
    return true;
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = UpperAsciiChar(c);
    }
    return out;
}

}  // namespace vantle
