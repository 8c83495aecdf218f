/*
 * Converts a RecordTable to and from a one-line JSON document. TableToJson writes each row by
 * recursion with its indexes, tag, cells and children. TableFromJson parses with ParseJson, checks
 * every value through the To* helpers and only then replaces the table's rows. Cells are byte
 * strings carried as code points U+0000..U+00FF: writing maps each byte to UTF-8, reading maps
 * each code point back to one byte. Errors are JsonErrors naming a path such as rows[2].cells[0]
 * together with the value's line and column.
 */
#include "cli/table_json.h"

#include "cli/json.h"
#include "table/record_table.h"
#include "table/table_file.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

namespace vantle {

namespace {

// Keys are written in a fixed order, and children are written by recursion, so the output nests as
// deeply as the table does.
void AppendRowJson(std::string& out, const RecordRow& row) {
    out += "{\"image\":" + std::to_string(row.imageIndex);
    out += ",\"selected\":" + std::to_string(row.selectedIndex);
    out += ",\"state\":" + std::to_string(row.stateIndex);
    out += ",\"tag\":" + std::to_string(row.tag);
    out += ",\"cells\":[";
    std::string text;
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
        if (c > 0)
            out += ',';
        // Bytes become Latin-1 characters, UTF-8 encoded.
        text.clear();
        for (const char ch : row.cells[c]) {
            const auto b = static_cast<unsigned char>(ch);
            if (b < 0x80) {
                text += ch;
            } else {
                // A byte of 0x80 or more becomes two bytes; for example, 0xE9 gives
                // 0xC0|(0xE9>>6)=0xC3 and 0x80|(0xE9&0x3F)=0xA9.
                text += static_cast<char>(0xC0 | (b >> 6));
                text += static_cast<char>(0x80 | (b & 0x3F));
            }
        }
        AppendJsonString(out, text);
    }
    out += "],\"children\":[";
    for (std::size_t i = 0; i < row.children.size(); ++i) {
        if (i > 0)
            out += ',';
        AppendRowJson(out, row.children[i]);
    }
    out += "]}";
}

[[noreturn]] void Fail(const std::string& where, const JsonValue& v, const std::string& what) {
    throw JsonError(where + " (line " + std::to_string(v.line) + ", column " + std::to_string(v.column) +
                    "): " + what);
}

template <typename Int>
Int ToInteger(const std::string& where, const JsonValue& v) {
    // from_chars must consume the whole literal, so a fraction, an exponent or an out-of-range
    // value such as 2147483648 for int32_t fails with this range message.
    const std::string range = "an integer from " + std::to_string(std::numeric_limits<Int>::min()) + " to " +
                              std::to_string(std::numeric_limits<Int>::max());
    if (v.type != JsonValue::Type::Number)
        Fail(where, v, "must be " + range);
    Int value{};
    const char* end = v.text.data() + v.text.size();
    const auto [ptr, ec] = std::from_chars(v.text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        Fail(where, v, "must be " + range);
    return value;
}

const JsonValue& ExpectArray(const std::string& where, const JsonValue& v) {
    if (v.type != JsonValue::Type::Array)
        Fail(where, v, "must be an array");
    return v;
}

std::string ToCell(const std::string& where, const JsonValue& v) {
    if (v.type != JsonValue::Type::String)
        Fail(where, v, "must be a string");
    // The parser hands out valid UTF-8, so only the code point range needs checking.
    std::string bytes;
    const std::string& s = v.text;
    // A lead byte of 0xF0 or more starts four bytes, 0xE0..0xEF three and anything else two; the
    // mask 0x7F>>length keeps the lead's payload bits. For example, C3 A9 gives (0xC3&0x1F)<<6 |
    // 0x29 = 0xE9, which is stored as one byte.
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
            ++i;
            continue;
        }
        int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        uint32_t cp = lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            cp = cp << 6 | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        // A code point above U+00FF has no single byte, so it is rejected rather than truncated.
        if (cp > 0xFF) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
            Fail(where, v, std::string("character ") + hex + " is above U+00FF; a cell holds bytes");
        }
        bytes += static_cast<char>(cp);
        i += static_cast<std::size_t>(length);
    }
    return bytes;
}

RecordRow ToRow(const std::string& where, const JsonValue& v, int depth) {
    if (v.type != JsonValue::Type::Object)
        Fail(where, v, "must be an object");
    // depth is 1 for top-level rows, so kMaxRowDepth levels are accepted and one more fails.
    if (depth > kMaxRowDepth)
        Fail(where, v, "rows may nest at most " + std::to_string(kMaxRowDepth) + " levels deep");
    RecordRow row;
    // Members are read in document order. Each known key overwrites a default of the fresh
    // RecordRow, any other key fails, and the parser already refuses duplicate keys.
    for (const auto& [key, value] : v.members) {
        const std::string at = where + "." + key;
        if (key == "image") {
            row.imageIndex = ToInteger<int32_t>(at, value);
        } else if (key == "selected") {
            row.selectedIndex = ToInteger<int32_t>(at, value);
        } else if (key == "state") {
            row.stateIndex = ToInteger<int32_t>(at, value);
        } else if (key == "tag") {
            row.tag = ToInteger<uint32_t>(at, value);
        } else if (key == "cells") {
            const auto& items = ExpectArray(at, value).items;
            for (std::size_t c = 0; c < items.size(); ++c)
                row.cells.push_back(ToCell(at + "[" + std::to_string(c) + "]", items[c]));
        } else if (key == "children") {
            const auto& items = ExpectArray(at, value).items;
            for (std::size_t i = 0; i < items.size(); ++i)
                row.children.push_back(ToRow(at + "[" + std::to_string(i) + "]", items[i], depth + 1));
        } else {
            Fail(at, value, "unknown key");
        }
    }
    return row;
}

}  // namespace

std::string TableToJson(const RecordTable& table) {
    std::string out = "{\"rows\":[";
    for (int32_t i = 0; i < table.Count(); ++i) {
        if (i > 0)
            out += ',';
        AppendRowJson(out, *table.Row(i));
    }
    out += "]}";
    return out;
}

void TableFromJson(std::string_view json, RecordTable& table) {
    const JsonValue doc = ParseJson(json);
    if (doc.type != JsonValue::Type::Object)
        Fail("the document", doc, "must be an object with \"rows\"");
    const JsonValue* rowsValue = nullptr;
    // Any top-level key other than rows fails, and because duplicates are refused, rowsValue is
    // set at most once.
    for (const auto& [key, value] : doc.members) {
        if (key != "rows")
            Fail(key, value, "unknown key");
        rowsValue = &value;
    }
    if (rowsValue == nullptr)
        Fail("the document", doc, "has no \"rows\"");

    std::vector<RecordRow> rows;
    const auto& items = ExpectArray("rows", *rowsValue).items;
    // The count is capped at the int32_t range that TableToJson uses for row indexes.
    if (items.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
        Fail("rows", *rowsValue, "too many rows");
    for (std::size_t i = 0; i < items.size(); ++i)
        rows.push_back(ToRow("rows[" + std::to_string(i) + "]", items[i], 1));

    // All rows are built before this point, so any JsonError above leaves the table untouched; the
    // clear and the adds are bracketed by BeginUpdate and EndUpdate.
    table.BeginUpdate();
    table.Clear();
    for (RecordRow& row : rows)
        *table.AddRow() = std::move(row);
    table.EndUpdate();
}

}  // namespace vantle
