/*
 * Parses received header lines into a message's sender, recipient lists, subject, priority and
 * receipt flag. ProcessHeaders reads single-valued fields through FieldValue, which takes the
 * first matching line, joins its folded continuations and decodes the result. It reads address
 * lists through AddressValues, which splits items at commas. Each item then goes through
 * ParseAddress to separate a display name from an address. ProcessHeaders appends to the recipient
 * lists, so ClearMessage must run first.
 */
#include "mail/message.h"

#include <algorithm>

#include "mail/header_decoding.h"
#include "mail/header_text.h"

namespace vantle {
namespace {

// Text after the first ":" of the line and the one character after it.
std::string_view AfterColon(std::string_view line, std::size_t colon) {
    // With the colon at 4 in "From: a@b" the value starts at 6, skipping the colon and the blank;
    // min keeps a colon at the line's end from running past it.
    return line.substr(std::min(colon + 2, line.size()));
}

bool IsFolded(const std::string& line) {
    return !line.empty() && (line[0] == ' ' || line[0] == '\t');
}

void AddItem(std::string_view item, std::vector<std::string>& out) {
    out.push_back(DecodeHeaderText(TrimHeaderText(item)));
}

// Splits at commas; with protectQuoted, commas between double quotes do not split.
void AddItems(std::string_view text, bool protectQuoted, std::vector<std::string>& out) {
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each double quote flips the state, so in "Doe, J" <j@x>, k@y only the second comma
        // splits, giving two items.
        if (protectQuoted && text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == ',' && !quoted) {
            AddItem(text.substr(start, i - start), out);
            start = i + 1;
        }
    }
    // A trailing comma adds no empty item, but "a,,b" gives "a", an empty item and "b".
    if (start < text.size()) {
        AddItem(text.substr(start), out);
    }
}

}  // namespace

void TmsCustomMessage::ClearMessage() {
    Body.clear();
    Headers.clear();
    Sender = {};
    Subject.clear();
    Encoding = TmsMessageEncoding::meMIME;
    CharSet = TmsCharSet::csUSASCII;
}

void TmsMessage::ClearMessage() {
    TmsCustomMessage::ClearMessage();
    Recipients.clear();
    CC.clear();
    BCC.clear();
}

void TmsMessage::ProcessHeaders(const TmsHeaders& lines) {
    // A missing From line gives an empty value, which ParseAddress turns into an empty name and
    // address.
    Sender = ParseAddress(FieldValue(lines, "FROM"));
    const std::pair<std::string_view, TmsAddressList*> lists[] = {
        {"TO", &Recipients}, {"CC", &CC}, {"BCC", &BCC}};
    for (const auto& [name, list] : lists) {
        for (const std::string& item : AddressValues(lines, name)) {
            list->push_back(ParseAddress(item));
        }
    }
    const std::string subject = FieldValue(lines, "Subject");
    // A missing or empty Subject leaves the previous subject in place.
    if (!subject.empty()) {
        Subject = CutHeaderText(subject);
    }
    const std::string priority = FieldValue(lines, "X-Priority");
    // Only the exact values "1" and "5" change the priority; "2" or "1 (Highest)" read as normal.
    Priority = priority == "1"   ? TmsPriority::ptHigh
               : priority == "5" ? TmsPriority::ptLow
                                 : TmsPriority::ptNormal;
    // The flag is only ever set here and never cleared, and ClearMessage leaves it alone too.
    if (!FieldValue(lines, "Return-receipt-to").empty()) {
        ReturnReceipt = true;
    }
    Headers = lines;
}

std::string FieldValue(const TmsHeaders& lines, std::string_view name) {
    std::string key(name);
    // Both "Subject" and "Subject:" search for "Subject:", and the case-blind prefix test also
    // matches "SUBJECT:" lines.
    if (key.empty() || key.back() != ':') {
        key += ':';
    }
    auto it = std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& line) { return StartsWithNoCase(line, key); });
    if (it == lines.end()) {
        return {};
    }
    // Only the first matching line is used; any later line of the same name is ignored.
    std::string value(TrimHeaderText(AfterColon(*it, it->find(':'))));
    // Only the first 255 bytes are kept, so folded lines past them are not joined at all.
    for (++it; it != lines.end() && IsFolded(*it) && value.size() < kMaxHeaderText; ++it) {
        value += ' ';
        value += TrimHeaderText(*it).substr(0, kMaxHeaderText);
    }
    return DecodeHeaderText(value);
}

std::vector<std::string> AddressValues(const TmsHeaders& lines, std::string_view name) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string& line = lines[i];
        // Name gets no colon here, so a line matches whenever it begins with name's letters, in
        // any case.
        if (!StartsWithNoCase(line, name)) {
            ++i;
            continue;
        }
        const std::size_t colon = line.find(':');
        // A matching line without a colon ends the scan and returns the items gathered so far.
        if (colon == std::string::npos) {
            break;
        }
        AddItems(AfterColon(line, colon), true, out);
        // Lines without a colon continue the field; the next line with one is looked at afresh.
        for (++i; i < lines.size() && lines[i].find(':') == std::string::npos; ++i) {
            // Continuation lines split at every comma, quoted or not.
            AddItems(lines[i], false, out);
        }
    }
    return out;
}

std::string StripQuotes(std::string_view text) {
    text = TrimHeaderText(text);
    while (!text.empty() && text.front() == '"') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == '"') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

TmsMailAddress ParseAddress(std::string_view text) {
    TmsMailAddress address;
    const std::size_t open = text.find('<');
    const std::size_t paren = text.find('(');
    if (open != std::string_view::npos) {
        const std::size_t close = text.find('>');
        if (close != std::string_view::npos && close > open) {
            // For "Bob" <b@x> the address is b@x. The name is built from the text on both sides of
            // the brackets, here "Bob" plus a blank, which is stripped to Bob.
            address.Address = StripQuotes(text.substr(open + 1, close - open - 1));
            std::string rest(text.substr(0, open));
            rest += text.substr(close + 1);
            address.Name = StripQuotes(rest);
        } else {
            // A '<' with no '>' after it keeps the whole text as the name and leaves the address
            // empty.
            address.Name = StripQuotes(text);
        }
    } else if (paren != std::string_view::npos) {
        address.Address = StripQuotes(text.substr(0, paren));
        // The text's last character is normally the ")".
        address.Name = StripQuotes(text.substr(paren + 1, text.size() - std::min(text.size(), paren + 2)));
    } else {
        // A bare address is neither trimmed nor unquoted.
        address.Address = std::string(text);
    }
    address.Name = CutHeaderText(address.Name);
    address.Address = CutHeaderText(address.Address);
    return address;
}

}  // namespace vantle
