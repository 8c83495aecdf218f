#pragma once

#include <QString>
#include <string>

namespace vantle {

// Bytes from a table cell or a mail header as display text: valid UTF-8 as UTF-8 (a sequence
// cut short at the very end, as a 255-byte cell may be, is dropped), anything else as
// Windows-1252 so that an 8-bit subject still reads right.
QString BytesToQString(const std::string& bytes);

// Display text back to the bytes stored in cells (UTF-8).
std::string QStringToBytes(const QString& text);

}  // namespace vantle
