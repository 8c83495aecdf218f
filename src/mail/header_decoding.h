#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantle {

// Raised by DecodeBase64 for a byte outside the Base64 alphabet.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base64 (A-Z a-z 0-9 + /) in groups of four giving three bytes; "=" ends a group early, so padded
// and unpadded text decode alike. Output cut at 255 bytes. Throws EInOutError "Invalid Character".
std::string DecodeBase64(std::string_view text);
// The same, with no value instead of the exception.
std::optional<std::string> TryDecodeBase64(std::string_view text);

// The quoted-printable text of an encoded word: "=XX" (either case) becomes that byte, any other "="
// stays; a final "=" is dropped; the result ends before its first CR or LF.
std::string DecodeQuotedPrintable(std::string_view text);

// Decodes the encoded words (=?charset?B|Q?text?=) of a header value; bytes are never converted to
// another character set. Input and output are cut to 255 bytes. An encoded word that cannot be
// decoded (bad Base64, a letter other than B or Q, no end marker) stays in the text as it is.
std::string DecodeHeaderText(std::string_view text);

}  // namespace vantle
