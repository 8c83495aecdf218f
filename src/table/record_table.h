#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

// One row of a record table: text cells addressed by column, plus fields that are carried
// through save and load untouched.
struct RecordRow {
    std::vector<std::string> cells;  // bytes, never converted
    int32_t imageIndex = 0;
    int32_t selectedIndex = -1;
    int32_t stateIndex = -1;
    uint32_t tag = 0;
    std::vector<RecordRow> children;

    // Cell c, or the empty text when the row has fewer cells.
    const std::string& Value(int c) const;
    // Writes cell c, appending empty cells first where needed.
    void SetValue(int c, std::string_view text);
};

// Display-only description of a column; it never limits what a row stores.
struct TableColumn {
    std::string caption;
    bool visible = true;
};

// Listener for an on-screen list that shows a table. Only the controller of the list
// registers one; the core never needs it.
class TableListener {
public:
    virtual ~TableListener() = default;
    virtual void TableChanged() = 0;               // rows or cells changed: redraw everything
    virtual void FocusChanged() {}                 // FocusedRow() changed
    virtual void ColumnsChanged() {}               // captions or visibility changed
    virtual void MakeVisible(int /*rowIndex*/) {}  // scroll that row into view
};

// An ordered list of rows: the model of every list in the program and the unit of persistence.
// Rows live in stable storage, so a RecordRow* stays valid until that row is deleted or the
// table is cleared or reloaded.
class RecordTable {
public:
    explicit RecordTable(std::vector<TableColumn> columns = {});
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;

    int32_t Count() const;
    RecordRow* Row(int32_t i);
    const RecordRow* Row(int32_t i) const;
    RecordRow* AddRow();
    void DeleteRow(RecordRow* row);  // a top-level or child row with its children; nullptr does nothing
    void Clear();
    int32_t RowIndex(const RecordRow* row) const;  // -1 when the row is not a top-level row here

    static const std::string& Value(const RecordRow* row, int c);
    void SetValue(RecordRow* row, int c, std::string_view text);

    // The row that has the focus in the on-screen list, or nullptr.
    RecordRow* FocusedRow() const { return m_focused; }
    void SetFocusedRow(RecordRow* row);
    void MakeVisible(RecordRow* row);

    const std::vector<TableColumn>& Columns() const { return m_columns; }
    void SetColumnVisible(int c, bool visible);

    // Table file I/O (byte format in table_file.h). SaveToFile replaces the file atomically;
    // createMode is used only when the file does not exist yet (the umask still applies).
    void SaveToFile(const std::string& path, unsigned createMode = 0666) const;
    void LoadFromFile(const std::string& path);

    // Screen updates: while at least one BeginUpdate is open, listeners are told nothing;
    // the last EndUpdate tells them once.
    void BeginUpdate();
    void EndUpdate();

    void SetListener(TableListener* listener) { m_listener = listener; }

private:
    void Changed();
    void SetFocus(RecordRow* row);
    bool DeleteNested(std::vector<RecordRow>& siblings, RecordRow* row);
    void Flush();

    std::vector<std::unique_ptr<RecordRow>> m_rows;
    std::vector<TableColumn> m_columns;
    RecordRow* m_focused = nullptr;
    TableListener* m_listener = nullptr;
    int m_updateDepth = 0;
    bool m_pendingChange = false;
    bool m_pendingFocus = false;
    bool m_pendingColumns = false;
    RecordRow* m_pendingVisible = nullptr;  // MakeVisible asked for while updates were held
};

}  // namespace vantle
