#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace vantle {

// A text that should have been an integer: "'abc' is not a valid integer value".
class EmsConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Signed 32-bit decimal: leading blanks and one sign allowed, nothing after the digits.
std::optional<std::int32_t> TryStrToInt(const std::string& text);

// As TryStrToInt, throwing EmsConvertError for anything else.
std::int32_t ConvertToInt(const std::string& text);

}  // namespace vantle
