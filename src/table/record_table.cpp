/*
 * Keeps the rows of a table and tells an optional listener about changes. Top-level rows are held
 * by unique_ptr, so their addresses survive growth of the list. Child rows are held by value
 * inside their parent, so deleting one has to re-point a focus held on a later sibling. Every
 * mutator reports through Changed, SetFocus or MakeVisible. While BeginUpdate is open these only
 * set pending flags, and Flush delivers them once, in a fixed order, at the outermost EndUpdate.
 */
#include "table/record_table.h"

#include <algorithm>
#include <utility>

namespace vantle {

namespace {

// Returned by reference for missing cells and null rows, so it needs static storage that outlives
// every caller.
const std::string kEmpty;

// Depth-first search by address; the root itself counts as inside its own subtree.
bool InSubtree(const RecordRow& root, const RecordRow* row) {
    if (&root == row)
        return true;
    return std::any_of(root.children.begin(), root.children.end(),
                       [row](const RecordRow& child) { return InSubtree(child, row); });
}

}  // namespace

// A returned reference into cells lasts only until SetValue resizes or reassigns that row's cells.
const std::string& RecordRow::Value(int c) const {
    if (c < 0 || static_cast<std::size_t>(c) >= cells.size())
        return kEmpty;
    return cells[static_cast<std::size_t>(c)];
}

// E.g. c = 3 on a row with one cell resizes to four cells, leaving cells 1 and 2 empty; a negative
// c is ignored.
void RecordRow::SetValue(int c, std::string_view text) {
    if (c < 0)
        return;
    const auto index = static_cast<std::size_t>(c);
    if (cells.size() <= index)
        cells.resize(index + 1);
    cells[index].assign(text.data(), text.size());
}

RecordTable::RecordTable(std::vector<TableColumn> columns) : m_columns(std::move(columns)) {}

int32_t RecordTable::Count() const {
    return static_cast<int32_t>(m_rows.size());
}

RecordRow* RecordTable::Row(int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= m_rows.size())
        return nullptr;
    return m_rows[static_cast<std::size_t>(i)].get();
}

const RecordRow* RecordTable::Row(int32_t i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= m_rows.size())
        return nullptr;
    return m_rows[static_cast<std::size_t>(i)].get();
}

// The new row's address stays valid when m_rows later reallocates, because only the pointer moves.
RecordRow* RecordTable::AddRow() {
    m_rows.push_back(std::make_unique<RecordRow>());
    Changed();
    return m_rows.back().get();
}

// Top-level rows are searched first, then each child tree; a row found nowhere is left alone and
// no change is reported.
void RecordTable::DeleteRow(RecordRow* row) {
    if (row == nullptr)
        return;
    const auto top = std::find_if(m_rows.begin(), m_rows.end(),
                                  [row](const std::unique_ptr<RecordRow>& r) { return r.get() == row; });
    if (top != m_rows.end()) {
        // The focus is dropped when it sits anywhere inside the deleted subtree, not only on the
        // row itself.
        if (m_focused != nullptr && InSubtree(*row, m_focused))
            SetFocus(nullptr);
        // A pending MakeVisible can only name a top-level row, so it needs clearing only when that
        // exact row goes.
        if (m_pendingVisible == row)
            m_pendingVisible = nullptr;
        m_rows.erase(top);
        Changed();
        return;
    }
    for (auto& r : m_rows) {
        if (DeleteNested(r->children, row)) {
            Changed();
            return;
        }
    }
}

// Child rows are stored by value, so removing one moves its later siblings down a slot; a focus on
// one of them follows it. Their own children keep their addresses because vectors move their buffers.
bool RecordTable::DeleteNested(std::vector<RecordRow>& siblings, RecordRow* row) {
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (&siblings[i] != row)
            continue;
        // E.g. siblings A, B, C with the focus on C: deleting A sets focusAfter to slot 1, which
        // holds C once the erase shifts it down.
        RecordRow* focusAfter = m_focused;
        if (m_focused != nullptr) {
            if (InSubtree(siblings[i], m_focused)) {
                focusAfter = nullptr;
            } else {
                for (std::size_t j = i + 1; j < siblings.size(); ++j) {
                    if (&siblings[j] == m_focused)
                        focusAfter = &siblings[j - 1];
                }
            }
        }
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
        // A focus lost with the subtree is announced; a focus that only moved address is rewritten
        // silently, because the same row keeps it.
        if (focusAfter == nullptr && m_focused != nullptr)
            SetFocus(nullptr);
        else
            m_focused = focusAfter;
        return true;
    }
    for (auto& sibling : siblings) {
        if (DeleteNested(sibling.children, row))
            return true;
    }
    return false;
}

// The focus is cleared before the rows go, so a listener asking for FocusedRow never gets a
// dangling pointer.
void RecordTable::Clear() {
    SetFocus(nullptr);
    m_pendingVisible = nullptr;
    m_rows.clear();
    Changed();
}

// Linear search of top-level rows only; a child row or nullptr gives -1.
int32_t RecordTable::RowIndex(const RecordRow* row) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].get() == row)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const std::string& RecordTable::Value(const RecordRow* row, int c) {
    return row == nullptr ? kEmpty : row->Value(c);
}

// Unlike RecordRow::SetValue called directly, this also reports the change to the listener.
void RecordTable::SetValue(RecordRow* row, int c, std::string_view text) {
    if (row == nullptr || c < 0)
        return;
    row->SetValue(c, text);
    Changed();
}

void RecordTable::SetFocusedRow(RecordRow* row) {
    SetFocus(row);
}

// Setting the row that already has the focus reports nothing.
void RecordTable::SetFocus(RecordRow* row) {
    if (m_focused == row)
        return;
    m_focused = row;
    if (m_updateDepth > 0)
        m_pendingFocus = true;
    else if (m_listener != nullptr)
        m_listener->FocusChanged();
}

// Only top-level rows can be scrolled to; while updates are held, a later request replaces an
// earlier one.
void RecordTable::MakeVisible(RecordRow* row) {
    const int32_t index = RowIndex(row);
    if (index < 0)
        return;
    if (m_updateDepth > 0)
        m_pendingVisible = row;
    else if (m_listener != nullptr)
        m_listener->MakeVisible(index);
}

// Growing the list adds columns with empty captions that are visible by default.
void RecordTable::SetColumnVisible(int c, bool visible) {
    if (c < 0)
        return;
    const auto index = static_cast<std::size_t>(c);
    if (m_columns.size() <= index)
        m_columns.resize(index + 1);
    m_columns[index].visible = visible;
    if (m_updateDepth > 0)
        m_pendingColumns = true;
    else if (m_listener != nullptr)
        m_listener->ColumnsChanged();
}

void RecordTable::BeginUpdate() {
    ++m_updateDepth;
}

// An unmatched EndUpdate is ignored; Begin, Begin, End, End flushes only at the second End.
void RecordTable::EndUpdate() {
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0)
        Flush();
}

void RecordTable::Changed() {
    if (m_updateDepth > 0)
        m_pendingChange = true;
    else if (m_listener != nullptr)
        m_listener->TableChanged();
}

// Tells the listener, once, what happened while updates were held.
void RecordTable::Flush() {
    // The pending flags are reset even when no listener is set, so stale events never reach a
    // listener registered later.
    const bool change = std::exchange(m_pendingChange, false);
    const bool columns = std::exchange(m_pendingColumns, false);
    const bool focus = std::exchange(m_pendingFocus, false);
    RecordRow* visible = std::exchange(m_pendingVisible, nullptr);
    if (m_listener == nullptr)
        return;
    if (change)
        m_listener->TableChanged();
    if (columns)
        m_listener->ColumnsChanged();
    if (focus)
        m_listener->FocusChanged();
    if (visible != nullptr) {
        // The row is turned into an index only now, so a row deleted while updates were held is
        // skipped.
        const int32_t index = RowIndex(visible);
        if (index >= 0)
            m_listener->MakeVisible(index);
    }
}

}  // namespace vantle
