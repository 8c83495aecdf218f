#pragma once

#include <string>
#include <string_view>

namespace vantle {

class RecordTable;

// The JSON form of a table, on one line:
//   {"rows":[{"image":0,"selected":-1,"state":-1,"tag":0,"cells":["abc",""],"children":[]}]}
// Each cell byte is the character with the same code point (U+0000..U+00FF), so every byte survives
// the trip through JSON and back.
std::string TableToJson(const RecordTable& table);

// Replaces the rows of table with those described by json. Missing image/selected/state/tag/cells/
// children take the new-row defaults. Throws JsonError saying what and where when json is malformed
// or does not describe a table; the table is untouched then.
void TableFromJson(std::string_view json, RecordTable& table);

}  // namespace vantle
