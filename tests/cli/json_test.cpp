/*
 * Checks the JSON reader and string writer that the command line is built on. ParseJson returns a
 * JsonValue tree. Each node carries a type, object members, array items, text for strings and
 * numbers, a boolean and a source line, and Find looks members up by key. Bad input throws
 * JsonError, whose message starts with a 1-based line and column. AppendJsonString is checked by
 * feeding its output back to ParseJson.
 */
#include "cli/json.h"

#include <gtest/gtest.h>

#include <string>

namespace vantle {
namespace {

TEST(JsonTest, ParsesEveryKindOfValue) {
    // Numbers keep their source text unconverted, so -0.5e+3 is compared as written. Whitespace
    // here includes tab, CR and LF around tokens.
    const JsonValue v =
        ParseJson(" {\"a\" : [1, -0.5e+3, true, false, null, \"s\", {}, []],\n\t\"b\":{\"c\":\"\"}} \r\n");
    ASSERT_EQ(v.type, JsonValue::Type::Object);
    ASSERT_EQ(v.members.size(), 2u);
    const JsonValue* a = v.Find("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->items.size(), 8u);
    EXPECT_EQ(a->items[0].type, JsonValue::Type::Number);
    EXPECT_EQ(a->items[0].text, "1");
    EXPECT_EQ(a->items[1].text, "-0.5e+3");
    EXPECT_TRUE(a->items[2].boolean);
    EXPECT_EQ(a->items[3].type, JsonValue::Type::Bool);
    EXPECT_FALSE(a->items[3].boolean);
    EXPECT_EQ(a->items[4].type, JsonValue::Type::Null);
    EXPECT_EQ(a->items[5].text, "s");
    EXPECT_EQ(a->items[6].type, JsonValue::Type::Object);
    EXPECT_EQ(a->items[7].type, JsonValue::Type::Array);
    EXPECT_EQ(v.Find("b")->Find("c")->type, JsonValue::Type::String);
    // The key "b" follows the newline, so its line is 2.
    EXPECT_EQ(v.Find("b")->line, 2);
    EXPECT_EQ(v.Find("missing"), nullptr);
}

TEST(JsonTest, DecodesEscapesToUtf8) {
    const struct {
        const char* json;
        std::string text;
    } cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0000x")", std::string("\0x", 2)},
        {R"("\u00e9\u00E9")", "\xC3\xA9\xC3\xA9"},
        {R"("\u20AC")", "\xE2\x82\xAC"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},                       // surrogate pair
        {"\"\xF0\x9F\x98\x80 \xC3\xA9\"", "\xF0\x9F\x98\x80 \xC3\xA9"},  // raw UTF-8 passes through
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseJson(c.json).text, c.text) << c.json;
}

TEST(JsonTest, RejectsMalformedInputWithPosition) {
    const struct {
        std::string json;
        const char* error;
    } cases[] = {
        {"", "line 1, column 1: unexpected end of input, expected a value"},
        {"[1,]", "line 1, column 4: expected a value"},
        {"{\"a\":1,}", "line 1, column 8: expected a string key"},
        {"{\"a\" 1}", "line 1, column 6: expected ':'"},
        {"[1 2]", "line 1, column 4: expected ',' or ']'"},
        {"{\"a\":1,\n \"a\":2}", "line 2, column 2: duplicate key \"a\""},
        {"01", "line 1, column 2: a number may not have a leading zero"},
        {"-", "line 1, column 2: expected a digit"},
        {"1.", "line 1, column 3: expected a digit after '.'"},
        {"1e", "line 1, column 3: expected a digit in the exponent"},
        {"+1", "line 1, column 1: expected a value"},
        {"tru", "line 1, column 1: expected a value"},
        {"\"abc", "line 1, column 5: unterminated string"},
        {"\"a\\", "line 1, column 4: unterminated string"},
        {"\"\\x\"", "line 1, column 2: invalid escape in a string"},
        {"\"\\u12G4\"", "line 1, column 6: \\u needs four hex digits"},
        {"\"\\uDE00\"", "line 1, column 2: lone low surrogate in \\u escape"},
        {"\"\\uD83D\"", "line 1, column 2: high surrogate not followed by a low surrogate"},
        {"\"\\uD83D\\u0041\"", "line 1, column 2: high surrogate not followed by a low surrogate"},
        {"\"tab\there\"", "line 1, column 5: control character in a string must be escaped"},
        {"\"\xC0\x80\"", "line 1, column 2: invalid UTF-8"},          // overlong NUL
        {"\"\xED\xA0\x80\"", "line 1, column 2: invalid UTF-8"},      // encoded surrogate
        {"\"\xF4\x90\x80\x80\"", "line 1, column 2: invalid UTF-8"},  // above U+10FFFF
        {"\"\xE9\"", "line 1, column 2: invalid UTF-8"},              // Latin-1, not UTF-8
        {"\"\xC3\"", "line 1, column 2: invalid UTF-8"},              // cut sequence
        {"{} {}", "line 1, column 4: unexpected text after the JSON value"},
        {std::string(600, '[') + std::string(600, ']'), "line 1, column 513: nesting deeper than 512 levels"},
    };
    for (const auto& c : cases) {
        try {
            ParseJson(c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const JsonError& e) {
            EXPECT_STREQ(e.what(), c.error) << c.json;
        }
    }
}

TEST(JsonTest, AppendJsonStringEscapesWhatJsonRequires) {
    std::string all;
    for (int c = 1; c < 0x80; ++c)
        all += static_cast<char>(c);
    // The loop starts at 1, so NUL is put in front here. A two-byte UTF-8 sequence is added at the
    // end to show that raw non-ASCII passes through.
    all = std::string(1, '\0') + all + "\xC3\xA9";
    std::string out;
    AppendJsonString(out, all);
    EXPECT_EQ(out.substr(0, 53), R"("\u0000\u0001\u0002\u0003\u0004\u0005\u0006\u0007\b\t)");
    EXPECT_NE(out.find(R"(\n\u000b\f\r\u000e)"), std::string::npos);
    // Space and ! stay bare while the quote is escaped; the next check shows the backslash between
    // [ and ] doubled.
    EXPECT_NE(out.find(R"( !\"#)"), std::string::npos);
    EXPECT_NE(out.find(R"([\\])"), std::string::npos);
    // Parsing the output must give back the input exactly, NUL included.
    EXPECT_EQ(ParseJson(out).text, all);
}

}  // namespace
}  // namespace vantle
