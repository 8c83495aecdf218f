/*
 * Builds the line edits of the account dialogs, capped both in characters and in UTF-8 bytes.
 */
#include "accounts/ui/account_edits.h"

#include <QValidator>

namespace vantle {
namespace {

constexpr qsizetype kMaxCellBytes = 255;

class CellByteLimit : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*pos*/) const override {
        // Counts UTF-8 bytes rather than characters. For example, 100 characters of two bytes each
        // come to 200 bytes and pass, while 130 such characters come to 260 bytes and are refused.
        return input.toUtf8().size() <= kMaxCellBytes ? Acceptable : Invalid;
    }
};

}  // namespace

QLineEdit* NewAccountEdit(QWidget* parent, std::size_t maxChars, bool password) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(static_cast<int>(maxChars));
    edit->setValidator(new CellByteLimit(edit));
    if (password) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet("lineedit-password-character: 42;");  // '*'
    }
    return edit;
}

}  // namespace vantle
