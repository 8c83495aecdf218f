#include "cli/json.h"

#include <cstdint>
#include <set>
#include <utility>

namespace vantle {

namespace {

// Far deeper than any table needs, shallow enough that recursion cannot exhaust the stack.
constexpr int kMaxNesting = 512;

// Picks 1 to 4 bytes by the range of cp. Example U+00E9: cp is below 0x800, so the bytes are
// 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9. ParseEscapedCodePoint, its only caller, hands
// it at most 0x10FFFF and never a surrogate.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Single use: it holds one position in one text. Only SkipSpace moves m_line and m_lineStart. That
// is enough because a newline can appear only in whitespace, since raw control bytes inside
// strings are refused.
class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    JsonValue ParseDocument() {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_pos = 3;
        SkipSpace();
        JsonValue value = ParseValue(0);
        SkipSpace();
        // Anything but whitespace after the single top-level value fails, so "1 2" or "{} x" is
        // rejected.
        if (m_pos < m_text.size())
            Fail("unexpected text after the JSON value");
        return value;
    }

private:
    // Reports the current m_pos. To point at an earlier spot, such as a duplicate key or a bad
    // escape, callers rewind m_pos first.
    [[noreturn]] void Fail(const std::string& what) const {
        throw JsonError("line " + std::to_string(m_line) + ", column " + std::to_string(Column()) + ": " +
                        what);
    }

    // Counts bytes, so each multi-byte UTF-8 character earlier on the line adds more than one.
    int Column() const { return static_cast<int>(m_pos - m_lineStart) + 1; }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    // Gives '\0' at the end, so callers can test a byte without a bounds check. No token starts
    // with '\0', so it ends in a failure either way.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }

    void SkipSpace() {
        while (!AtEnd()) {
            const char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                m_lineStart = m_pos + 1;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++m_pos;
        }
    }

    void Expect(char c, const char* what) {
        if (Peek() != c)
            Fail(AtEnd() ? std::string("unexpected end of input, expected ") + what
                         : std::string("expected ") + what);
        ++m_pos;
    }

    // Records where the value starts before branching on its first byte. For null no type is set,
    // and for false the boolean is left as constructed.
    JsonValue ParseValue(int depth) {
        JsonValue value;
        value.line = m_line;
        value.column = Column();
        switch (Peek()) {
            case '{':
                // Only containers add a level. The top value is at depth 0, so "[[1]]" reaches 2.
                ParseObject(value, depth + 1);
                break;
            case '[':
                ParseArray(value, depth + 1);
                break;
            case '"':
                value.type = JsonValue::Type::String;
                value.text = ParseString();
                break;
            case 't':
                ParseWord("true");
                value.type = JsonValue::Type::Bool;
                value.boolean = true;
                break;
            case 'f':
                ParseWord("false");
                value.type = JsonValue::Type::Bool;
                break;
            case 'n':
                ParseWord("null");
                break;
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) {
                    value.type = JsonValue::Type::Number;
                    value.text = ParseNumber();
                } else if (AtEnd()) {
                    Fail("unexpected end of input, expected a value");
                } else {
                    Fail("expected a value");
                }
        }
        return value;
    }

    // substr stops at the end of the text, so a cut-off word like "tru" compares unequal and
    // fails.
    void ParseWord(std::string_view word) {
        if (m_text.substr(m_pos, word.size()) != word)
            Fail("expected a value");
        m_pos += word.size();
    }

    // Depth 512 still passes and 513 fails, which bounds how deep ParseValue, ParseObject and
    // ParseArray can recurse.
    void CheckDepth(int depth) const {
        if (depth > kMaxNesting)
            Fail("nesting deeper than " + std::to_string(kMaxNesting) + " levels");
    }

    // Entered with m_pos on '{'. The key set only detects repeats; members keeps input order. A
    // trailing comma, as in {"a":1,}, fails because a '"' must follow each ','.
    void ParseObject(JsonValue& value, int depth) {
        CheckDepth(depth);
        value.type = JsonValue::Type::Object;
        ++m_pos;
        SkipSpace();
        if (Peek() == '}') {
            ++m_pos;
            return;
        }
        std::set<std::string> keys;
        while (true) {
            if (Peek() != '"')
                Fail(AtEnd() ? "unexpected end of input, expected a key" : "expected a string key");
            const std::size_t keyPos = m_pos;
            std::string key = ParseString();
            if (!keys.insert(key).second) {
                // Rewinds to the repeated key's opening quote, so the error points at the second
                // occurrence.
                m_pos = keyPos;
                Fail("duplicate key \"" + key + "\"");
            }
            SkipSpace();
            Expect(':', "':'");
            SkipSpace();
            JsonValue member = ParseValue(depth);
            value.members.push_back({std::move(key), std::move(member)});
            SkipSpace();
            if (Peek() == ',') {
                ++m_pos;
                SkipSpace();
                continue;
            }
            Expect('}', "',' or '}'");
            return;
        }
    }

    // A trailing comma fails: after ',' ParseValue sees ']' and reports that it expected a value.
    void ParseArray(JsonValue& value, int depth) {
        CheckDepth(depth);
        value.type = JsonValue::Type::Array;
        ++m_pos;
        SkipSpace();
        if (Peek() == ']') {
            ++m_pos;
            return;
        }
        while (true) {
            value.items.push_back(ParseValue(depth));
            SkipSpace();
            if (Peek() == ',') {
                ++m_pos;
                SkipSpace();
                continue;
            }
            Expect(']', "',' or ']'");
            return;
        }
    }

    // Accepts an optional '-', then either a single 0 or digits that don't start with 0, then an
    // optional fraction and an optional exponent. The text is returned unconverted, so range and
    // precision are left to whoever reads JsonValue::text. For example "-0.5e+3" passes, "01",
    // "1." and "-" fail here, and ".5" or "+1" already fail in ParseValue.
    std::string ParseNumber() {
        const std::size_t start = m_pos;
        auto digits = [this] {
            const std::size_t from = m_pos;
            while (Peek() >= '0' && Peek() <= '9')
                ++m_pos;
            return m_pos - from;
        };
        if (Peek() == '-')
            ++m_pos;
        if (Peek() == '0') {
            ++m_pos;
            if (Peek() >= '0' && Peek() <= '9')
                Fail("a number may not have a leading zero");
        } else if (digits() == 0) {
            Fail("expected a digit");
        }
        if (Peek() == '.') {
            ++m_pos;
            if (digits() == 0)
                Fail("expected a digit after '.'");
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++m_pos;
            if (Peek() == '+' || Peek() == '-')
                ++m_pos;
            if (digits() == 0)
                Fail("expected a digit in the exponent");
        }
        return std::string(m_text.substr(start, m_pos - start));
    }

    // Builds the value most significant digit first, so "00e9" gives 0xE9. Running out of text
    // also fails, because Peek returns '\0'.
    uint32_t ParseHex4() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = Peek();
            uint32_t d;
            if (c >= '0' && c <= '9')
                d = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<uint32_t>(c - 'A' + 10);
            else
                Fail("\\u needs four hex digits");
            v = v << 4 | d;
            ++m_pos;
        }
        return v;
    }

    uint32_t ParseEscapedCodePoint() {
        const std::size_t escapeStart = m_pos - 2;  // at the backslash
        const uint32_t first = ParseHex4();
        // Each failure rewinds to the backslash, so the column points at the start of the escape.
        if (first >= 0xDC00 && first <= 0xDFFF) {
            m_pos = escapeStart;
            Fail("lone low surrogate in \\u escape");
        }
        if (first < 0xD800 || first > 0xDBFF)
            return first;
        if (m_text.substr(m_pos, 2) != "\\u") {
            m_pos = escapeStart;
            Fail("high surrogate not followed by a low surrogate");
        }
        m_pos += 2;
        const uint32_t second = ParseHex4();
        if (second < 0xDC00 || second > 0xDFFF) {
            m_pos = escapeStart;
            Fail("high surrogate not followed by a low surrogate");
        }
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }

    // Copies one raw UTF-8 sequence, rejecting overlong forms, surrogates and values above U+10FFFF.
    void CopyUtf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(m_text[m_pos]);
        int extra;
        uint32_t cp;
        uint32_t min;
        // Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF are refused here, as are stray continuation bytes
        // 0x80 to 0xBF. The min test below catches the remaining overlong 3-byte and 4-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, cp = lead & 0x1F, min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, cp = lead & 0x0F, min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, cp = lead & 0x07, min = 0x10000;
        } else {
            Fail("invalid UTF-8");
        }
        // The bytes left must number more than extra, so a sequence cut short by the end of the
        // text fails before any indexing.
        if (m_text.size() - m_pos <= static_cast<std::size_t>(extra))
            Fail("invalid UTF-8");
        for (int i = 1; i <= extra; ++i) {
            const auto c = static_cast<unsigned char>(m_text[m_pos + static_cast<std::size_t>(i)]);
            if ((c & 0xC0) != 0x80)
                Fail("invalid UTF-8");
            cp = cp << 6 | (c & 0x3F);
        }
        // Example E2 82 AC: cp goes 0x2, then 0x82, then 0x20AC. That is at least 0x800, so the
        // three bytes are copied unchanged. ED A0 80 decodes to 0xD800, a surrogate, and fails.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            Fail("invalid UTF-8");
        out.append(m_text.substr(m_pos, static_cast<std::size_t>(extra) + 1));
        m_pos += static_cast<std::size_t>(extra) + 1;
    }

    // Entered on the opening quote. ASCII bytes are copied one at a time, bytes from 0x80 go to
    // CopyUtf8, and raw bytes below 0x20 fail.
    std::string ParseString() {
        ++m_pos;  // opening quote
        std::string out;
        while (true) {
            if (AtEnd())
                Fail("unterminated string");
            const auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"') {
                ++m_pos;
                return out;
            }
            if (c < 0x20)
                Fail("control character in a string must be escaped");
            if (c >= 0x80) {
                CopyUtf8(out);
                continue;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                ++m_pos;
                continue;
            }
            ++m_pos;
            if (AtEnd())
                Fail("unterminated string");
            const char e = m_text[m_pos];
            ++m_pos;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u':
                    AppendUtf8(out, ParseEscapedCodePoint());
                    break;
                default:
                    // Backs up to the backslash, so the column points at the bad escape.
                    m_pos -= 2;
                    Fail("invalid escape in a string");
            }
        }
    }

    std::string_view m_text;
    // Byte offset of the next unread byte.
    std::size_t m_pos = 0;
    int m_line = 1;
    // Offset where the current line begins; Column measures from here.
    std::size_t m_lineStart = 0;
};

}  // namespace

// Linear search in member order. Objects from the parser never hold a key twice, so the first
// match is the only one. nullptr means no such key.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& [name, value] : members) {
        if (name == key)
            return &value;
    }
    return nullptr;
}

// Throws JsonError at the first problem; no partial value is returned.
JsonValue ParseJson(std::string_view text) {
    return Parser(text).ParseDocument();
}

void AppendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

}  // namespace vantle
