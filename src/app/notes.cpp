/*
 * Stores notes as table rows. SetNote splits a text into cells of at most 255 bytes without
 * breaking a UTF-8 character, and NoteText joins them back. Loading and saving go through
 * notes.dat in the data folder.
 */
#include "app/notes.h"

#include <cstdio>

#include "app/data_folder.h"
#include "table/table_file.h"

namespace vantle {
namespace {

// The longest prefix of at most max bytes that does not end inside a UTF-8 sequence; texts that
// are not UTF-8 are cut at max.
std::size_t CharBoundary(std::string_view text, std::size_t max) {
    if (text.size() <= max) {
        return text.size();
    }
    std::size_t cut = max;
    // Steps back at most three bytes over UTF-8 continuation bytes (10xxxxxx). With max 255, if
    // byte 255 is a continuation byte whose lead byte is at 254, the cut falls at 254. If the cut
    // still lands on a continuation byte, the text is cut at max.
    while (cut > 0 && cut > max - 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80 ? max : cut;
}

}  // namespace

std::string NotesFile(const std::string& dataFolder) {
    return JoinPath(dataFolder, "notes.dat");
}

std::string NoteText(const RecordRow& row) {
    std::string text;
    for (std::size_t c = note::kText; c < row.cells.size(); ++c) {
        text += row.cells[c];
    }
    return text;
}

void SetNote(RecordRow& row, std::string_view description, std::string_view text) {
    // Keeping only the description cell drops the extra text cells of an earlier, longer note.
    row.cells.resize(1);
    row.SetValue(note::kDescription, description);
    int column = note::kText;
    // The do-while writes at least one text cell, so an empty text still fills column 1.
    do {
        const std::size_t n = CharBoundary(text, note::kCellBytes);
        row.SetValue(column++, text.substr(0, n));
        text.remove_prefix(n);
    } while (!text.empty());
}

void LoadNotes(RecordTable& tlNotes, const std::string& dataFolder) {
    if (FileExists(NotesFile(dataFolder))) {
        tlNotes.LoadFromFile(NotesFile(dataFolder));
    }
}

void SaveNotes(const RecordTable& tlNotes, const std::string& dataFolder, bool fileWasDamaged) {
    const std::string path = NotesFile(dataFolder);
    if (fileWasDamaged && FileExists(path)) {
        std::string aside = path + ".damaged";
        // Takes the first free name among notes.dat.damaged, notes.dat.damaged-1,
        // notes.dat.damaged-2 and so on.
        for (int n = 1; FileExists(aside) && n < 1000; ++n) {
            aside = path + ".damaged-" + std::to_string(n);
        }
        if (std::rename(path.c_str(), aside.c_str()) != 0) {
            throw EFCreateError(aside);
        }
    }
    tlNotes.SaveToFile(path);
}

}  // namespace vantle
