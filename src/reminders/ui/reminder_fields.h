#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "reminders/date_time_text.h"

class QDateEdit;
class QPlainTextEdit;
class QTimeEdit;
class QWidget;

namespace vantle {

// A text that is not a date or a time: "'25:99' is not a valid time".
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Longest message a reminder keeps: one table cell.
inline constexpr std::size_t kMaxMemoBytes = 255;

// Message cells separate lines with CR LF; edit boxes use LF.
std::string MemoToCell(const QString& text);
QString CellToMemo(const std::string& cell);

// Keeps a message box within maxBytes as stored, so nothing typed is cut when the file is
// written: what goes over is dropped at the cursor, as a one-line field's limit does.
void LimitMemo(QPlainTextEdit* memo, std::size_t maxBytes = kMaxMemoBytes);

// Pickers that show the same fixed texts the file stores.
QDateEdit* NewDatePicker(QWidget* parent);
QTimeEdit* NewTimePicker(QWidget* parent);

std::string DateText(const QDate& date);
std::string TimeText(const QTime& time);
QDate ToQDate(const Date& date);
QTime ToQTime(const TimeOfDay& time);

// Parse a cell's text, or throw EConvertError with the offending text.
Date DateFromText(const std::string& text);
TimeOfDay TimeFromText(const std::string& text);

}  // namespace vantle
