#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <cstddef>

namespace vantle {

// The server label of both account dialogs, with an example name to show what belongs there.
inline const char* const kServerLabel = "Incoming e-mail (POP3) server (pop.example.com)";

// A one-line field of the account dialogs: at most maxChars characters, and never more than a table
// cell keeps (255 bytes as UTF-8), so a long non-ASCII text is refused at typing instead of being cut
// on save. A password field shows "*" for each character.
QLineEdit* NewAccountEdit(QWidget* parent, std::size_t maxChars, bool password = false);

}  // namespace vantle
