/*
 * Round-trips notes through SaveNotes and LoadNotes in a temporary folder and checks how SetNote
 * lays out a row: a description cell, then the text split across cells of at most 255 bytes, which
 * NoteText joins back together. It also checks that rewriting a note drops the stale cells, and
 * that a save after a failed load keeps the damaged file aside.
 */
#include "app/notes.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "table/table_file.h"

namespace vantle {
namespace {

TEST(Notes, LongTextsContinueInLaterCellsAndComeBackWhole) {
    const std::string euro = "\xe2\x82\xac";  // three bytes
    // Cell counts follow from 255-byte cells. 256 bytes need 255 + 1, so 3 cells with the
    // description. 1000 bytes need four text cells (255, 255, 255, 235), so 5. With 254 bytes, the
    // three-byte euro would end at byte 257, so the cut falls before it.
    const struct {
        std::string text;
        std::size_t cells;  // description + text cells
    } cases[] = {
        {"", 2},
        {"short\r\nnote", 2},
        {std::string(255, 'a'), 2},
        {std::string(256, 'a'), 3},
        {std::string(254, 'a') + euro + "b", 3},  // the euro sign must not be split between cells
        {std::string(1000, 'x'), 5},
        {std::string(254, 'a') + "\x80\x80\x80\x80", 3},  // not UTF-8: cut where the cell ends
    };
    testing::TempDir dir;
    for (const auto& c : cases) {
        RecordTable table;
        SetNote(*table.AddRow(), "title", c.text);
        SaveNotes(table, dir.Path(), false);
        RecordTable loaded;
        LoadNotes(loaded, dir.Path());
        ASSERT_EQ(loaded.Count(), 1);
        const RecordRow& row = *loaded.Row(0);
        EXPECT_EQ(row.cells.size(), c.cells) << c.text.size();
        EXPECT_EQ(NoteText(row), c.text);
        EXPECT_EQ(row.Value(note::kDescription), "title");
        // Each text cell before the last must fit in 255 bytes, and the cell after it must not
        // start with a UTF-8 continuation byte (10xxxxxx).
        for (std::size_t i = 1; i + 1 < row.cells.size(); ++i) {
            EXPECT_LE(row.cells[i].size(), 255u);
            EXPECT_NE(static_cast<unsigned char>(row.cells[i + 1][0]) & 0xC0, 0x80u)
                << "a cell starts inside a character";
        }
    }
}

TEST(Notes, ReplacingANoteDropsItsOldContinuationCells) {
    RecordRow row;
    // 600 bytes fill three text cells (255, 255, 90), so the row has four cells before the short
    // note replaces them.
    SetNote(row, "a", std::string(600, 'x'));
    SetNote(row, "b", "short");
    EXPECT_EQ(row.cells.size(), 2u);
    EXPECT_EQ(NoteText(row), "short");
}

TEST(Notes, SavingAfterADamagedLoadKeepsTheDamagedFileAside) {
    testing::TempDir dir;
    const std::string damaged("\x03\x00\x00\x00\x18\x00", 6);
    testing::TempDir::Write(NotesFile(dir.Path()), damaged);
    RecordTable table;
    EXPECT_THROW(LoadNotes(table, dir.Path()), EReadError);
    SetNote(*table.AddRow(), "new", "text");
    // With true, the file found on disk is kept as .damaged before the table is written.
    SaveNotes(table, dir.Path(), true);
    EXPECT_EQ(testing::TempDir::Read(NotesFile(dir.Path()) + ".damaged"), damaged);

    // A second damaged file never overwrites the first one kept aside.
    testing::TempDir::Write(NotesFile(dir.Path()), damaged + "x");
    // The name .damaged is already taken, so this file is kept under the next free name,
    // .damaged-1.
    SaveNotes(table, dir.Path(), true);
    EXPECT_EQ(testing::TempDir::Read(NotesFile(dir.Path()) + ".damaged"), damaged);
    EXPECT_EQ(testing::TempDir::Read(NotesFile(dir.Path()) + ".damaged-1"), damaged + "x");
    RecordTable reloaded;
    LoadNotes(reloaded, dir.Path());
    EXPECT_EQ(reloaded.Count(), table.Count());
}

}  // namespace
}  // namespace vantle
