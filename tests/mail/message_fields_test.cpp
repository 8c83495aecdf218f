/*
 * Table-driven checks of the header helpers: FieldValue pulls one field's value out of a list of
 * header lines, StripQuotes trims blanks and quotes, ParseAddress splits one address into name and
 * address, and AddressValues splits every line of an address field at its commas. Each case holds
 * the input, the field asked for and the exact expected string, and its name or input is printed
 * when it fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail/message.h"

namespace vantle {
namespace {

// One FieldValue case: lines are the header lines searched, field is the name asked for and value
// is the exact result expected.
struct FieldCase {
    const char* name;
    TmsHeaders lines;
    std::string field;
    std::string value;
};

TEST(FieldValue, Cases) {
    // A continuation line starting with a TAB or blanks is trimmed and joined to the value with
    // one blank. An empty line ends the header, so a continuation after it is not taken. A field
    // name given with its colon still matches, whatever its case.
    const FieldCase cases[] = {
        {"blank after the colon", {"Subject: Hello"}, "Subject", "Hello"},
        {"no blank after the colon loses a character", {"Subject:Hello"}, "Subject", "ello"},
        {"name with colon, any case", {"SUBJECT: Hello"}, "subject:", "Hello"},
        {"first line wins", {"Subject: one", "Subject: two"}, "Subject", "one"},
        {"longer field name is another field", {"Subject-Extra: x", "Subject: y"}, "Subject", "y"},
        {"trimmed, CR included", {"Subject:   Hello \r"}, "Subject", "Hello"},
        {"folded with a TAB", {"Subject: Hello", "\tworld  ", "From: a@b"}, "Subject", "Hello world"},
        {"folded with blanks, empty line ends", {"Subject: a", "   b", " c", "", " d"}, "Subject", "a b c"},
        {"folded UTF-8 Base64 words",
         {"Subject: =?UTF-8?B?w4ljb2xlIGV0IGNhZsOp?=", " =?UTF-8?B?IGF1IGxhaXQ=?="},
         "Subject",
         "\xC3\x89"
         "cole et caf\xC3\xA9 au lait"},
        {"8-bit bytes unchanged", {"Subject: Caf\xE9 \xC3\xA9"}, "Subject", "Caf\xE9 \xC3\xA9"},
        {"missing field", {"From: a@b", ""}, "Subject", ""},
        {"empty list", {}, "Subject", ""},
        {"empty value", {"Subject:"}, "Subject", ""},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(FieldValue(c.lines, c.field), c.value) << c.name;
    }
}

// 200 'a' bytes, one joining blank and 54 'b' bytes make 255, so the joined value is cut there and
// the 100 lines of 1000 bytes add nothing more.
TEST(FieldValue, CutTo255BytesBeforeDecoding) {
    TmsHeaders lines{"Subject: " + std::string(200, 'a')};
    for (int i = 0; i < 100; ++i) {
        lines.push_back(" " + std::string(1000, 'b'));
    }
    const std::string value = FieldValue(lines, "Subject");
    EXPECT_EQ(value, std::string(200, 'a') + " " + std::string(54, 'b'));
}

TEST(StripQuotes, Cases) {
    // Blanks, TAB, CR and LF are trimmed from the ends, then every quote at either end goes,
    // doubled quotes included. Blanks inside the quotes stay, and so does a quote in the middle.
    const std::pair<std::string, std::string> cases[] = {
        {"  \"John\"  ", "John"}, {"\"\"John\"\"", "John"}, {"\" John \"", " John "}, {"\"", ""},
        {"a\"b", "a\"b"},         {"\t\r\n", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(StripQuotes(in), out) << in;
    }
}

TEST(ParseAddress, Cases) {
    struct Case {
        std::string in, name, address;
    };
    // With no closing '>', or with '>' before '<', no address is found: the whole input, less a
    // leading quote, becomes the name. A bare address keeps its surrounding blanks, and a comment
    // after the address becomes the name.
    const Case cases[] = {
        {"\"John Smith\" <john@example.com>", "John Smith", "john@example.com"},
        {"John Smith <john@example.com>", "John Smith", "john@example.com"},
        {"<john@example.com>", "", "john@example.com"},
        {"john@example.com (John Smith)", "John Smith", "john@example.com"},
        {"john@example.com", "", "john@example.com"},
        {" john@example.com ", "", " john@example.com "},
        {"\"John\" <john@example.com", "John\" <john@example.com", ""},
        {"> odd < x", "> odd < x", ""},
        {"j@x (", "", "j@x"},
        {"\"Smith, John\" <j@x>", "Smith, John", "j@x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const TmsMailAddress a = ParseAddress(c.in);
        EXPECT_EQ(a.Name, c.name) << c.in;
        EXPECT_EQ(a.Address, c.address) << c.in;
    }
    // Name and address are each cut to 255 bytes: 300 of each go in and 255 of each come out.
    const TmsMailAddress longOne = ParseAddress(std::string(300, 'n') + " <" + std::string(300, 'a') + ">");
    EXPECT_EQ(longOne.Name, std::string(255, 'n'));
    EXPECT_EQ(longOne.Address, std::string(255, 'a'));
}

TEST(AddressValues, Cases) {
    struct Case {
        const char* name;
        TmsHeaders lines;
        std::vector<std::string> items;
    };
    // Only the first line of the field is split with quoted commas protected. Colon-less lines
    // after it are appended and split at every comma. A later line of the same field, in any case,
    // adds its items. An empty middle item is kept, and a trailing comma adds none. The blank
    // after a decoded word is dropped.
    const Case cases[] = {
        {"quoted comma protected on the first line",
         {"To: a@x, \"Smith, John\" <j@x>,b@y", "Subject: s"},
         {"a@x", "\"Smith, John\" <j@x>", "b@y"}},
        {"colon-less lines continue the field, without protection",
         {"To: a@x,", " \"Doe, Jane\" <d@x>", "Subject: s"},
         {"a@x", "\"Doe", "Jane\" <d@x>"}},
        {"every line of the field", {"To: a@x", "Subject: s", "to: b@y"}, {"a@x", "b@y"}},
        {"empty middle item kept, trailing comma not", {"To: a,,b,"}, {"a", "", "b"}},
        {"encoded words decoded", {"To: =?UTF-8?Q?J=C3=B6rg?= <j@x>"}, {"J\xC3\xB6rg<j@x>"}},
        {"a field line without colon stops everything", {"To a@x", "To: b@y"}, {}},
        {"other fields skipped", {"From: f@x", "Cc: c@x"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddressValues(c.lines, "TO"), c.items) << c.name;
    }
}

}  // namespace
}  // namespace vantle
