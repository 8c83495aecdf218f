/*
 * Helpers shared by reminder forms. They convert message text between edit boxes (LF) and table
 * cells (CR LF), and keep a message box within the byte length one cell holds. They also build
 * date and time pickers with fixed display formats and convert dates and times between Qt values
 * and cell texts. LimitMemo's count treats each line break as the two bytes MemoToCell turns it
 * into.
 */
#include "reminders/ui/reminder_fields.h"

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimeEdit>

#include "app/ui/text_codec.h"

namespace vantle {
namespace {

// Bytes a piece of edit-box text takes in a cell (a line break is CR LF there).
std::size_t CellBytes(QStringView text) {
    // Sizes each character as UTF-8 encodes it: 1 byte below 0x80, 2 below 0x800, 4 for a
    // surrogate pair (both units consumed), otherwise 3, a lone surrogate included; e.g. "é\n"
    // counts 2 + 2 = 4.
    std::size_t bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n') {
            bytes += 2;
        } else if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

}  // namespace

std::string MemoToCell(const QString& text) {
    QString cell = text;
    cell.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return QStringToBytes(cell);
}

QString CellToMemo(const std::string& cell) {
    QString text = BytesToQString(cell);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

void LimitMemo(QPlainTextEdit* memo, std::size_t maxBytes) {
    // The check runs after every change, so typing, pasting and text set by code are all trimmed
    // the same way.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxBytes] {
        const QString text = memo->toPlainText();
        std::size_t bytes = CellBytes(text);
        if (bytes <= maxBytes) {
            return;
        }
        QTextCursor cursor = memo->textCursor();
        // Text set as a whole leaves the cursor at the start: cut from the end instead.
        qsizetype end = cursor.position() > 0 ? cursor.position() : text.size();
        qsizetype start = end;
        // Walks back from end one character at a time, a surrogate pair counting as one, until the
        // rest fits; e.g. limit 255 with 254 bytes stored, typing "é" gives 256, so one step back
        // removes just that "é" and leaves 254.
        while (start > 0 && bytes > maxBytes) {
            const qsizetype len =
                (start >= 2 && text[start - 1].isLowSurrogate() && text[start - 2].isHighSurrogate()) ? 2 : 1;
            bytes -= CellBytes(QStringView(text).mid(start - len, len));
            start -= len;
        }
        cursor.setPosition(static_cast<int>(start));
        cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();  // runs this again, now within the limit
        memo->setTextCursor(cursor);
    });
}

QDateEdit* NewDatePicker(QWidget* parent) {
    auto* picker = new QDateEdit(parent);
    picker->setDisplayFormat("yyyy-MM-dd");
    picker->setCalendarPopup(true);
    // A minimum of year 1 lets the picker show early stored dates instead of clamping them to the
    // default minimum.
    picker->setMinimumDate(QDate(1, 1, 1));
    picker->setAccessibleName("Date");
    picker->setDate(QDate::currentDate());  // until a reminder's own date is shown: today, not 2000-01-01
    return picker;
}

QTimeEdit* NewTimePicker(QWidget* parent) {
    auto* picker = new QTimeEdit(parent);
    picker->setDisplayFormat("HH:mm:ss");
    picker->setAccessibleName("Time");
    return picker;
}

std::string DateText(const QDate& date) {
    return FormatDate({date.year(), date.month(), date.day()});
}

std::string TimeText(const QTime& time) {
    return FormatTime({time.hour(), time.minute(), time.second()});
}

QDate ToQDate(const Date& date) {
    return QDate(date.year, date.month, date.day);
}

QTime ToQTime(const TimeOfDay& time) {
    return QTime(time.hour, time.minute, time.second);
}

// ParseDate gives an empty optional for text it rejects; that case becomes an exception naming the
// text in quotes.
Date DateFromText(const std::string& text) {
    if (const auto date = ParseDate(text)) {
        return *date;
    }
    throw EConvertError("'" + text + "' is not a valid date");
}

TimeOfDay TimeFromText(const std::string& text) {
    if (const auto time = ParseTime(text)) {
        return *time;
    }
    throw EConvertError("'" + text + "' is not a valid time");
}

}  // namespace vantle
