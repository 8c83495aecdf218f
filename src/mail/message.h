#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantle {

// The header lines of one message as received, one item per line, without line ends.
using TmsHeaders = std::vector<std::string>;

struct TmsMailAddress {
    std::string Name;     // at most 255 bytes
    std::string Address;  // at most 255 bytes
};

using TmsAddressList = std::vector<TmsMailAddress>;

enum class TmsMessageEncoding { meMIME, meUU };
enum class TmsCharSet { csUSASCII, csISO8859, csISO2022jp };
enum class TmsPriority { ptLow, ptNormal, ptHigh };

// What every message has: sender, subject and the raw header lines. Text is bytes, never converted.
class TmsCustomMessage {
public:
    virtual ~TmsCustomMessage() = default;

    // Empties the message; see TmsMessage::ClearMessage for what is kept.
    virtual void ClearMessage();
    std::string_view Version() const { return "2.02"; }

    TmsMailAddress Sender;
    std::string Subject;  // at most 255 bytes
    TmsMessageEncoding Encoding = TmsMessageEncoding::meMIME;
    TmsCharSet CharSet = TmsCharSet::csUSASCII;
    TmsHeaders Headers;
    std::vector<std::string> Body;
};

class TmsMessage : public TmsCustomMessage {
public:
    // Also empties the recipient lists; Priority and ReturnReceipt keep their values.
    void ClearMessage() override;
    // Fills sender, recipients, subject, priority and the return-receipt flag from header lines and
    // keeps a copy of the lines in Headers. Raises nothing for malformed text: whatever cannot be
    // read or decoded stays as it is or comes out empty, so one odd message never hides the others.
    void ProcessHeaders(const TmsHeaders& lines);

    TmsAddressList Recipients;
    TmsAddressList CC;
    TmsAddressList BCC;
    bool ReturnReceipt = false;
    TmsPriority Priority = TmsPriority::ptNormal;
};

// The value of the first line of the field (a ":" is added to name when missing; letter case
// ignored), with its folded continuation lines joined by one blank, cut to 255 bytes and decoded.
// The one character after the colon is dropped whatever it is.
std::string FieldValue(const TmsHeaders& lines, std::string_view name);

// The comma-separated items, trimmed and decoded, of every line that begins with name (no colon
// added), with the colon-less lines that follow it. Commas in double quotes on a field's first line
// do not split.
std::vector<std::string> AddressValues(const TmsHeaders& lines, std::string_view name);

// "Name <address>", "address (Name)" or a bare address; each part cut to 255 bytes.
TmsMailAddress ParseAddress(std::string_view text);

// Trims blanks and control characters, then removes every leading and every trailing double quote.
std::string StripQuotes(std::string_view text);

}  // namespace vantle
