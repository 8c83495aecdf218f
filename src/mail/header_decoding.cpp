#include "mail/header_decoding.h"

#include <algorithm>
#include <cstdint>

#include "mail/header_text.h"

namespace vantle {
namespace {

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool IsLetter(char c, char upper) {
    return c == upper || c == upper - 'A' + 'a';
}

// The "?" of the "?=" that ends the word opened at p, or npos. A "?=" right after "?B" or "?Q" is the
// separator before encoded text that starts with "=", not the end.
std::size_t FindEndMarker(std::string_view text, std::size_t p) {
    std::size_t from = p + 2;
    for (;;) {
        const std::size_t q = text.find("?=", from);
        if (q == std::string_view::npos) {
            return q;
        }
        const bool afterLetter =
            text[q - 2] == '?' && (IsLetter(text[q - 1], 'B') || IsLetter(text[q - 1], 'Q'));
        if (!afterLetter) {
            return q;
        }
        from = q + 1;
    }
}

// charset "?" letter "?" encoded text; no value when the word cannot be decoded.
std::optional<std::string> DecodeWord(std::string_view inner) {
    const std::size_t q = inner.find('?');
    if (q == std::string_view::npos || inner.size() < q + 3 || inner[q + 2] != '?') {
        return std::nullopt;
    }
    const char letter = inner[q + 1];
    const std::string_view encoded = inner.substr(q + 3);
    if (IsLetter(letter, 'B')) {
        return TryDecodeBase64(encoded);
    }
    if (IsLetter(letter, 'Q')) {
        return DecodeQuotedPrintable(encoded);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> TryDecodeBase64(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    for (std::size_t g = 0; g < text.size(); g += 4) {
        const std::string_view group = text.substr(g, 4);
        std::uint32_t bits = 0;
        int count = 0;
        bool filled = false;
        for (char c : group) {
            if (c == '=') {
                filled = true;
                continue;
            }
            const int value = Base64Value(c);
            if (value < 0) {
                return std::nullopt;
            }
            if (!filled) {
                bits = bits << 6 | static_cast<std::uint32_t>(value);
                ++count;
            }
        }
        bits <<= 6 * (4 - count);
        const int bytes = count == 4 ? 3 : count == 3 ? 2 : count == 2 ? 1 : 0;
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>(bits >> (16 - 8 * i) & 0xFF));
        }
    }
    if (out.size() > kMaxHeaderText) {
        out.resize(kMaxHeaderText);
    }
    return out;
}

std::string DecodeBase64(std::string_view text) {
    std::optional<std::string> out = TryDecodeBase64(text);
    if (!out) {
        throw EInOutError("Invalid Character");
    }
    return std::move(*out);
}

std::string DecodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    // The last character is never the start of an escape.
    while (i + 1 < n) {
        if (text[i] == '=') {
            const std::size_t digits = std::min<std::size_t>(2, n - i - 1);
            const int high = HexValue(text[i + 1]);
            const int low = digits == 2 ? HexValue(text[i + 2]) : 0;
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(digits == 2 ? high * 16 + low : high));
                i += 1 + digits;
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    out.append(text.substr(i));
    if (!out.empty() && out.back() == '=') {
        out.pop_back();  // soft line break
    }
    const std::size_t lineEnd = out.find_first_of("\r\n");
    if (lineEnd != std::string::npos) {
        out.resize(lineEnd);
    }
    return out;
}

std::string DecodeHeaderText(std::string_view text) {
    std::string out = CutHeaderText(text);
    // Words before this position could not be decoded and stay as they are.
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = out.find("=?", from);
        if (p == std::string::npos) {
            break;
        }
        const std::size_t end = FindEndMarker(out, p);
        if (end == std::string::npos) {
            break;
        }
        const std::optional<std::string> decoded =
            DecodeWord(std::string_view(out).substr(p + 2, end - p - 2));
        if (!decoded) {
            from = end + 2;
            continue;
        }
        // The text after a word is trimmed (so adjacent words join), and every "_" of the whole text
        // becomes a blank. Each round shortens the text, so the loop ends.
        std::string next = out.substr(0, p);
        next += *decoded;
        next += TrimHeaderText(std::string_view(out).substr(end + 2));
        if (next.size() > kMaxHeaderText) {
            next.resize(kMaxHeaderText);
        }
        std::replace(next.begin(), next.end(), '_', ' ');
        out = std::move(next);
    }
    return out;
}

}  // namespace vantle
