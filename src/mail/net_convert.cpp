/*
 * Converts decimal text to a signed 32-bit integer, returned either as an optional or as a value
 * that throws EmsConvertError on failure.
 */
#include "mail/net_convert.h"

#include <limits>

namespace vantle {

std::optional<std::int32_t> TryStrToInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text, blanks alone or a lone sign leave no digits to read.
    if (i == text.size()) {
        return std::nullopt;
    }
    // The negative limit is 2,147,483,648, one more than the positive one, so "-2147483648" is
    // accepted and "2147483648" is not. Checking after each digit keeps the 64-bit value from
    // growing past it.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t ConvertToInt(const std::string& text) {
    if (auto value = TryStrToInt(text)) {
        return *value;
    }
    throw EmsConvertError("'" + text + "' is not a valid integer value");
}

}  // namespace vantle
