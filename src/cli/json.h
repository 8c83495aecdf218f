#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

struct JsonMember;

// A parsed JSON value. Strict RFC 8259: no comments, no trailing commas, no duplicate keys,
// strings must be valid UTF-8 and may not contain raw control characters.
struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object };

    Type type = Type::Null;
    bool boolean = false;
    std::string text;  // String: the decoded text as UTF-8; Number: the literal as written
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;  // in document order
    int line = 1;                     // where the value starts, for messages
    int column = 1;                   // counted in bytes

    const JsonValue* Find(std::string_view key) const;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses exactly one JSON value surrounded by optional whitespace. Throws JsonError whose text
// says where ("line 2, column 7: ...") and what is wrong.
JsonValue ParseJson(std::string_view text);

// Appends s as a JSON string literal (with the quotes); s must be UTF-8.
void AppendJsonString(std::string& out, std::string_view s);

}  // namespace vantle
