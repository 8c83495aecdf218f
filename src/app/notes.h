#pragma once

#include <string>
#include <string_view>

#include "table/record_table.h"

namespace vantle {

// Notes live in notes.dat, a table file in the data folder: column 0 the description, the
// note's text (lines joined by CR LF) from column 1 on. A cell holds at most 255 bytes, so a
// longer text continues in columns 2, 3, ..., each piece cut on a character boundary.
namespace note {
inline constexpr int kDescription = 0;
inline constexpr int kText = 1;
inline constexpr std::size_t kCellBytes = 255;
}  // namespace note

std::string NotesFile(const std::string& dataFolder);

// The note's whole text, joined from its text cells.
std::string NoteText(const RecordRow& row);
// Writes description and text into the row, replacing any earlier text cells.
void SetNote(RecordRow& row, std::string_view description, std::string_view text);

// Replaces the rows with notes.dat's when it exists. A damaged file raises the table file's error;
// the notes read before the damage stay.
void LoadNotes(RecordTable& tlNotes, const std::string& dataFolder);

// Saves the notes atomically. When the file on disk could not be read completely, it is first
// kept aside as notes.dat.damaged, so saving never throws away notes that were not read.
void SaveNotes(const RecordTable& tlNotes, const std::string& dataFolder, bool fileWasDamaged);

}  // namespace vantle
