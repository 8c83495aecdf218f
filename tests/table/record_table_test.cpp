/*
 * Unit tests for RecordTable in memory: row bounds, cells read or written past a row's end,
 * deleting top-level and nested rows, focus tracking, listener notifications, update batching and
 * column visibility. Each test builds its own table. A RecordingListener turns each callback into
 * a string, so a test can compare the exact order of notifications.
 */
#include "table/record_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vantle {
namespace {

// Logs each TableListener callback as a short string, with MakeVisible carrying its row index, in
// the order the table makes the calls.
class RecordingListener : public TableListener {
public:
    void TableChanged() override { events.push_back("table"); }
    void FocusChanged() override { events.push_back("focus"); }
    void ColumnsChanged() override { events.push_back("columns"); }
    void MakeVisible(int rowIndex) override { events.push_back("visible " + std::to_string(rowIndex)); }

    std::vector<std::string> events;
};

std::vector<std::string> FirstCells(const RecordTable& table) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < table.Count(); ++i)
        out.push_back(table.Row(i)->Value(0));
    return out;
}

TEST(RecordTableTest, RowIsNullOutsideTheTable) {
    RecordTable table;
    EXPECT_EQ(table.Row(0), nullptr);
    table.AddRow();
    table.AddRow();
    EXPECT_NE(table.Row(0), nullptr);
    EXPECT_NE(table.Row(1), nullptr);
    EXPECT_EQ(table.Row(2), nullptr);
    EXPECT_EQ(table.Row(-1), nullptr);
    // std::as_const reaches the const overload of Row, which must also give null for indexes
    // outside the table.
    EXPECT_EQ(std::as_const(table).Row(2), nullptr);
    EXPECT_EQ(std::as_const(table).Row(-1), nullptr);
}

TEST(RecordTableTest, AddRowAppendsDefaultRowWithStableAddress) {
    RecordTable table;
    RecordRow* first = table.AddRow();
    first->SetValue(0, "first");
    // Enough appends to outgrow any small initial capacity, so the address check below shows that
    // earlier rows keep their place.
    for (int i = 0; i < 1000; ++i)
        table.AddRow();
    RecordRow* last = table.Row(table.Count() - 1);
    EXPECT_EQ(table.Count(), 1001);
    EXPECT_EQ(table.Row(0), first);  // later rows never move earlier ones
    EXPECT_EQ(first->Value(0), "first");
    EXPECT_EQ(last->imageIndex, 0);
    EXPECT_EQ(last->selectedIndex, -1);
    EXPECT_EQ(last->stateIndex, -1);
    EXPECT_EQ(last->tag, 0u);
    EXPECT_TRUE(last->cells.empty());
    EXPECT_TRUE(last->children.empty());
}

TEST(RecordTableTest, ValueBeyondTheCellsIsEmptyAndDoesNotGrowTheRow) {
    RecordTable table;
    RecordRow* row = table.AddRow();
    // Writing at index 9 of a row with no cells grows it to ten cells, with cells 0 to 8 left
    // empty.
    table.SetValue(row, 9, "ten");
    ASSERT_EQ(row->cells.size(), 10u);
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(row->Value(c), "") << c;
    EXPECT_EQ(row->Value(9), "ten");
    // Reads past the end or at a negative index give an empty string and leave the cell count
    // alone, as the check below confirms.
    EXPECT_EQ(row->Value(12), "");
    EXPECT_EQ(row->Value(-1), "");
    EXPECT_EQ(RecordTable::Value(row, 12), "");
    EXPECT_EQ(RecordTable::Value(nullptr, 0), "");
    EXPECT_EQ(row->cells.size(), 10u);

    table.SetValue(row, 3, "four");  // inside the list: no growth
    EXPECT_EQ(row->cells.size(), 10u);
    EXPECT_EQ(row->Value(3), "four");
    table.SetValue(row, -1, "ignored");
    EXPECT_EQ(row->cells.size(), 10u);
}

TEST(RecordTableTest, CellsHaveNoLengthLimitInMemory) {
    RecordTable table;
    RecordRow* row = table.AddRow();
    const std::string big(100000, 'q');
    table.SetValue(row, 0, big);
    EXPECT_EQ(row->Value(0), big);
}

class DeleteRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c", "d"}) {
            RecordRow* row = table.AddRow();
            row->SetValue(0, name);
        }
        RecordRow* b = table.Row(1);
        for (const char* name : {"b1", "b2", "b3"}) {
            b->children.emplace_back();
            b->children.back().SetValue(0, name);
        }
        b->children[0].children.emplace_back();
        b->children[0].children.back().SetValue(0, "b1x");
        // The listener is attached last, so building the tree leaves no events for the tests to
        // clear.
        table.SetListener(&listener);
    }

    RecordTable table;
    RecordingListener listener;
};

TEST_F(DeleteRowTest, LaterRowsMoveUp) {
    RecordRow* c = table.Row(2);
    RecordRow* d = table.Row(3);
    table.DeleteRow(table.Row(1));
    EXPECT_EQ(FirstCells(table), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(table.Row(1), c);
    EXPECT_EQ(table.Row(2), d);
    EXPECT_EQ(table.RowIndex(d), 2);
    // One deletion sends exactly one table event and no focus event, because nothing was focused.
    EXPECT_EQ(listener.events, std::vector<std::string>{"table"});
}

TEST_F(DeleteRowTest, NullAndForeignRowsChangeNothing) {
    RecordTable other;
    RecordRow* foreign = other.AddRow();
    // This row was never added to any table. Deleting it, a null pointer or another table's row
    // must leave both tables and the listener untouched.
    RecordRow detached;
    table.DeleteRow(nullptr);
    table.DeleteRow(foreign);
    table.DeleteRow(&detached);
    EXPECT_EQ(table.Count(), 4);
    EXPECT_EQ(other.Count(), 1);
    EXPECT_EQ(table.RowIndex(foreign), -1);
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(DeleteRowTest, ChildRowIsRemovedWithItsChildren) {
    RecordRow* b = table.Row(1);
    // Deleting b1 also removes its child b1x; b2 and b3 move down within b's children while the
    // top-level count stays at four.
    table.DeleteRow(&b->children[0]);
    ASSERT_EQ(b->children.size(), 2u);
    EXPECT_EQ(b->children[0].Value(0), "b2");
    EXPECT_EQ(b->children[1].Value(0), "b3");
    EXPECT_EQ(table.Count(), 4);
    EXPECT_EQ(listener.events, std::vector<std::string>{"table"});
}

TEST(RecordTableTest, DeletingTheFocusedRowOrAnAncestorDropsTheFocus) {
    // Each case gives the focused row and the deleted row as functions of a freshly built table,
    // because pointers into one case's table mean nothing in the next.
    struct Case {
        const char* name;
        RecordRow* (*focus)(RecordTable&);
        RecordRow* (*victim)(RecordTable&);
    };
    const Case cases[] = {
        {"focused top row", [](RecordTable& t) { return t.Row(2); }, [](RecordTable& t) { return t.Row(2); }},
        {"parent of focus", [](RecordTable& t) { return &t.Row(1)->children[0].children[0]; },
         [](RecordTable& t) { return t.Row(1); }},
        {"focused child", [](RecordTable& t) { return &t.Row(1)->children[1]; },
         [](RecordTable& t) { return &t.Row(1)->children[1]; }},
    };
    for (const Case& c : cases) {
        RecordTable t;
        for (const char* name : {"a", "b", "c"})
            t.AddRow()->SetValue(0, name);
        RecordRow* b = t.Row(1);
        // b gets three default children and b's first child gets one grandchild, which gives the
        // three cases the rows they point into.
        b->children.resize(3);
        b->children[0].children.resize(1);
        RecordingListener l;
        t.SetListener(&l);
        t.SetFocusedRow(c.focus(t));
        // Events from setting the focus are cleared, so only the deletion's own notifications are
        // compared: focus first, then table.
        l.events.clear();
        t.DeleteRow(c.victim(t));
        EXPECT_EQ(t.FocusedRow(), nullptr) << c.name;
        EXPECT_EQ(l.events, (std::vector<std::string>{"focus", "table"})) << c.name;
    }
}

TEST_F(DeleteRowTest, FocusOnAnotherRowStays) {
    RecordRow* d = table.Row(3);
    table.SetFocusedRow(d);
    table.DeleteRow(table.Row(0));
    EXPECT_EQ(table.FocusedRow(), d);

    // A later sibling of a deleted child moves down a slot; the focus follows it.
    RecordRow* b = table.Row(0);
    // b3 is at index 2 of b's children. Deleting index 0 moves it to index 1, and the focus must
    // follow it there.
    table.SetFocusedRow(&b->children[2]);
    table.DeleteRow(&b->children[0]);
    ASSERT_NE(table.FocusedRow(), nullptr);
    EXPECT_EQ(table.FocusedRow()->Value(0), "b3");
}

TEST_F(DeleteRowTest, ClearDropsRowsAndFocus) {
    table.SetFocusedRow(table.Row(1));
    listener.events.clear();
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.FocusedRow(), nullptr);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"focus", "table"}));
}

TEST(RecordTableTest, EveryChangeTellsTheListener) {
    RecordTable table;
    RecordingListener listener;
    table.SetListener(&listener);
    RecordRow* row = table.AddRow();
    table.SetValue(row, 0, "x");
    table.DeleteRow(row);
    table.Clear();
    // AddRow, SetValue, DeleteRow and Clear each send one table event. Clear sends no focus event
    // here because nothing was focused.
    EXPECT_EQ(listener.events, (std::vector<std::string>(4, "table")));
}

TEST(RecordTableTest, NestedUpdatesTellTheListenerOnceAtTheOutermostEnd) {
    RecordTable table;
    RecordingListener listener;
    table.SetListener(&listener);
    // Two nested BeginUpdate calls. Only the outer EndUpdate sends the held-back events, one per
    // kind, in the order table, columns, focus, visible.
    table.BeginUpdate();
    table.BeginUpdate();
    RecordRow* row = table.AddRow();
    table.SetValue(row, 2, "x");
    table.SetFocusedRow(row);
    table.SetColumnVisible(1, false);
    table.MakeVisible(row);
    table.EndUpdate();
    EXPECT_TRUE(listener.events.empty());
    table.EndUpdate();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"table", "columns", "focus", "visible 0"}));

    listener.events.clear();
    table.BeginUpdate();
    table.EndUpdate();  // nothing changed: nothing to tell
    // An EndUpdate with no open update changes nothing: the next BeginUpdate still holds the
    // AddRow event back until its own EndUpdate.
    table.EndUpdate();  // unbalanced: ignored, and later updates still hold back
    table.BeginUpdate();
    table.AddRow();
    EXPECT_TRUE(listener.events.empty());
    table.EndUpdate();
    EXPECT_EQ(listener.events, std::vector<std::string>{"table"});
}

TEST(RecordTableTest, MakeVisibleNamesTheRowIndex) {
    RecordTable table;
    RecordingListener listener;
    table.AddRow();
    RecordRow* second = table.AddRow();
    table.SetListener(&listener);
    table.MakeVisible(second);
    // MakeVisible(nullptr) sends nothing; a real row is reported by its top-level index, here 1.
    table.MakeVisible(nullptr);
    EXPECT_EQ(listener.events, std::vector<std::string>{"visible 1"});

    listener.events.clear();
    table.BeginUpdate();
    table.MakeVisible(second);
    // A MakeVisible held during an update is dropped when its row is deleted before the update
    // ends, so only the table event remains.
    table.DeleteRow(second);  // gone before the update ends: nothing to scroll to
    table.EndUpdate();
    EXPECT_EQ(listener.events, std::vector<std::string>{"table"});
}

TEST(RecordTableTest, SetColumnVisibleExtendsTheColumnList) {
    // Starts with two visible columns. Setting column 4 adds columns 2 and 3 as visible and column
    // 4 as hidden.
    RecordTable table({{"Name", true}, {"Time", true}});
    RecordingListener listener;
    table.SetListener(&listener);
    table.SetColumnVisible(1, false);
    table.SetColumnVisible(4, false);
    ASSERT_EQ(table.Columns().size(), 5u);
    EXPECT_EQ(table.Columns()[0].caption, "Name");
    EXPECT_TRUE(table.Columns()[0].visible);
    EXPECT_FALSE(table.Columns()[1].visible);
    EXPECT_TRUE(table.Columns()[2].visible);
    EXPECT_TRUE(table.Columns()[3].visible);
    EXPECT_FALSE(table.Columns()[4].visible);
    // Each SetColumnVisible call reports a columns event, including the call that grows the list.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"columns", "columns"}));
}

}  // namespace
}  // namespace vantle
