/*
 * Shows each of the four prompts as a modal message box with its own title and icon. The text is
 * decoded through BytesToQString and shown as plain text, so characters that look like markup
 * appear as they are.
 */
#include "app/ui/qt_prompts.h"

#include <QMessageBox>

#include "app/ui/text_codec.h"

namespace vantle {
namespace {

void Show(QWidget* parent, QMessageBox::Icon icon, const QString& title, const std::string& text) {
    // A hidden parent, or one already deleted (the QPointer is then null), gives the box no owner.
    QWidget* owner = (parent != nullptr && parent->isVisible()) ? parent : nullptr;
    QMessageBox box(icon, title, BytesToQString(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void QtPrompts::Plain(const std::string& text) {
    Show(m_parent, QMessageBox::NoIcon, "Vantle", text);
}

void QtPrompts::Error(const std::string& text) {
    Show(m_parent, QMessageBox::Critical, "Error", text);
}

void QtPrompts::Information(const std::string& text) {
    Show(m_parent, QMessageBox::Information, "Information", text);
}

void QtPrompts::ErrorReport(const std::string& text) {
    Show(m_parent, QMessageBox::Critical, "Vantle", text);
}

}  // namespace vantle
