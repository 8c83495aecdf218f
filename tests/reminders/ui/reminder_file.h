/*
 * Test helpers that move rows between a table file and plain vectors of cell strings through
 * RecordTable, so tests can seed a file and compare what was saved.
 */
#pragma once

#include <string>
#include <vector>

#include "table/record_table.h"

namespace vantle::testing {

using Cells = std::vector<std::string>;

// Every row of a table file, as its cells.
inline std::vector<Cells> ReadRows(const std::string& path) {
    RecordTable table;
    table.LoadFromFile(path);
    std::vector<Cells> rows;
    for (int i = 0; i < table.Count(); ++i) {
        // Rows are copied in table order, from 0 to Count() - 1.
        rows.push_back(table.Row(i)->cells);
    }
    return rows;
}

inline void WriteRows(const std::string& path, const std::vector<Cells>& rows) {
    RecordTable table;
    for (const Cells& cells : rows) {
        // AddRow appends a row whose cells are then replaced by the given ones.
        table.AddRow()->cells = cells;
    }
    table.SaveToFile(path);
}

}  // namespace vantle::testing
