/*
 * Builds the dialog for editing one reminder and writes the edited fields back into the shared
 * RecordTable, then saves the whole table. LoadForEdit must run before the dialog is shown: it
 * fills the fields from the focused row and sets EditIndex, which WriteRow later uses to find the
 * row. The frequency combo's items follow reminder::kFrequencies, and the day combos follow
 * kWeekdays and kMonthDays. Combo indices are therefore turned back into stored words through
 * WordAt, and stored words into indices through IndexOf. Only the day field that fits the chosen
 * frequency is visible.
 */
#include "reminders/ui/frm_edit_reminder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/error_report.h"
#include "app/ui/text_codec.h"
#include "reminders/reminder_row.h"
#include "reminders/ui/reminder_fields.h"

namespace vantle {
namespace {

// Positions in cmbFrequency.
enum FrequencyIndex { kOnce = 0, kDaily = 1, kWeekly = 2, kOnWeekdays = 3, kOnWeekends = 4, kMonthly = 5 };

// Passes the size explicitly, because a string_view need not end in a null character.
QString Word(std::string_view word) {
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

// Exact, case-sensitive linear search. A word not in the list, such as an empty cell, gives -1.
template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& words, const std::string& text) {
    for (std::size_t i = 0; i < N; ++i) {
        if (words[i] == text) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Out-of-range indices give an empty word. QComboBox reports -1 when nothing is selected, for
// example.
template <std::size_t N>
std::string WordAt(const std::array<std::string_view, N>& words, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? std::string(words[static_cast<std::size_t>(index)])
               : std::string();
}

}  // namespace

// Builds the widgets, then RefreshForm and ValidateEntries. The dialog therefore starts at "Once",
// with only the date picker shown and enabled.
TfrmEditReminder::TfrmEditReminder(RecordTable& tlEvents, Prompts& prompts,
                                   std::function<std::string()> reminderFile, QWidget* parent)
    : QDialog(parent), m_tlEvents(tlEvents), m_prompts(prompts), m_reminderFile(std::move(reminderFile)) {
    setWindowTitle("  Vantle - Edit Reminder");
    setObjectName("frmEditReminder");

    eDescription = new QLineEdit(this);
    cmbFrequency = new QComboBox(this);
    // Item order must stay that of kFrequencies, because the combo index is compared with
    // FrequencyIndex and passed to WordAt.
    for (std::string_view word : reminder::kFrequencies) {
        cmbFrequency->addItem(Word(word));
    }
    TimePicker = NewTimePicker(this);
    DatePicker = NewDatePicker(this);
    WeeklyCombo = new QComboBox(this);
    for (std::string_view word : reminder::kWeekdays) {
        WeeklyCombo->addItem(Word(word));
    }
    MonthlyCombo = new QComboBox(this);
    for (std::string_view word : reminder::kMonthDays) {
        // The shown text wraps the word, so WriteRow reads the index rather than the text.
        MonthlyCombo->addItem("Every " + Word(word) + " day of month");
    }
    cbSoundAlert = new QCheckBox("Sound an audible alert for this event", this);
    mMemo = new QPlainTextEdit(this);
    LimitMemo(mMemo);
    btnOK = new QPushButton("&OK", this);
    btnCancel = new QPushButton("&Cancel", this);
    // Enter in a single-line field presses OK.
    btnOK->setDefault(true);
    eDescription->setAccessibleName("Description");
    cmbFrequency->setAccessibleName("Frequency");
    TimePicker->setAccessibleName("Time");
    DatePicker->setAccessibleName("Date");
    WeeklyCombo->setAccessibleName("Day of week");
    MonthlyCombo->setAccessibleName("Day of month");
    mMemo->setAccessibleName("Message");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Description", this), 0, 0);
    grid->addWidget(eDescription, 0, 1, 1, 3);
    grid->addWidget(new QLabel("Frequency", this), 1, 0);
    grid->addWidget(cmbFrequency, 1, 1);
    // The day field: one place for whichever of the three fits the frequency.
    auto* day = new QHBoxLayout;
    day->setContentsMargins(0, 0, 0, 0);
    day->addWidget(DatePicker);
    day->addWidget(WeeklyCombo);
    day->addWidget(MonthlyCombo);
    // The three day widgets share one grid cell. ValidateEntries hides those that do not apply.
    grid->addLayout(day, 1, 2);
    grid->addWidget(TimePicker, 1, 3);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(cbSoundAlert);
    layout->addWidget(new QLabel("Message", this));
    layout->addWidget(mMemo, 1);
    layout->addLayout(buttons);
    resize(480, 300);

    // activated is emitted only on a user's choice, not on setCurrentIndex. That is why
    // RefreshForm and LoadForEdit do not rely on it to update the day field.
    connect(cmbFrequency, &QComboBox::activated, this, &TfrmEditReminder::cmbFrequencyChange);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditReminder::btnOKClick);
    // Cancel closes without touching the table or the file.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    RefreshForm();
    ValidateEntries();
}

// Resets the entries but not which day widget is visible. The constructor follows it with
// ValidateEntries.
void TfrmEditReminder::RefreshForm() {
    eDescription->clear();
    cmbFrequency->setCurrentIndex(kOnce);
    WeeklyCombo->setCurrentIndex(0);
    MonthlyCombo->setCurrentIndex(0);
    cbSoundAlert->setChecked(true);
    mMemo->clear();
    for (QWidget* field :
         std::initializer_list<QWidget*>{cmbFrequency, WeeklyCombo, MonthlyCombo, TimePicker, DatePicker}) {
        field->setEnabled(true);
    }
    // The pickers keep the time and date they showed before.
}

// Once shows an enabled date picker. Daily, On weekdays and On weekends show it disabled. Weekly
// shows only the weekday combo, and Monthly only the month-day combo. An index outside the enum,
// such as -1, changes nothing.
void TfrmEditReminder::ValidateEntries() {
    const int index = cmbFrequency->currentIndex();
    if (index < kOnce || index > kMonthly) {
        return;
    }
    const bool datePicker = index != kWeekly && index != kMonthly;
    DatePicker->setVisible(datePicker);
    if (datePicker) {
        DatePicker->setEnabled(index == kOnce);
    }
    WeeklyCombo->setVisible(index == kWeekly);
    MonthlyCombo->setVisible(index == kMonthly);
}

void TfrmEditReminder::cmbFrequencyChange() {
    ValidateEntries();
}

// Spontaneous shows come from the window system, such as a restore after minimizing. Only a show
// started by the program moves focus to the description.
void TfrmEditReminder::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfrmEditReminder::FormShow() {
    eDescription->setFocus();
}

// A failed save is reported and the dialog stays open; the row stays rewritten in the table.
void TfrmEditReminder::btnOKClick() {
    // The dialog closes only when Guarded reports that WriteRow completed.
    if (Guarded(m_prompts, [this] { WriteRow(); })) {
        accept();
    }
}

// A missing row, such as EditIndex still -1 because LoadForEdit never ran, throws before anything
// is written.
void TfrmEditReminder::WriteRow() {
    using namespace reminder;
    RecordRow* row = m_tlEvents.Row(EditIndex);
    if (row == nullptr) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(EditIndex) + ")");
    }
    const int frequency = cmbFrequency->currentIndex();
    m_tlEvents.SetValue(row, kDescription, QStringToBytes(eDescription->text()));
    m_tlEvents.SetValue(row, kMemo, MemoToCell(mMemo->toPlainText()));
    m_tlEvents.SetValue(row, kSoundAlert, cbSoundAlert->isChecked() ? kTrue : kFalse);
    m_tlEvents.SetValue(row, kFrequency, WordAt(kFrequencies, frequency));
    m_tlEvents.SetValue(row, kTime, TimeText(TimePicker->time()));
    // Only "Once" keeps a date. Every other frequency stores an empty Date.
    m_tlEvents.SetValue(row, kDate, frequency == kOnce ? DateText(DatePicker->date()) : std::string());
    m_tlEvents.SetValue(
        row, kDayOfWeek,
        frequency == kWeekly ? WordAt(kWeekdays, WeeklyCombo->currentIndex()) : std::string());
    // Day of Month is written for "Monthly" only; other frequencies keep what the row held.
    if (frequency == kMonthly) {
        m_tlEvents.SetValue(row, kDayOfMonth, WordAt(kMonthDays, MonthlyCombo->currentIndex()));
    }
    // The path is asked for at each save. The cells are already changed when SaveToFile runs, so a
    // failed save leaves them changed.
    m_tlEvents.SaveToFile(m_reminderFile());
}

// Sets EditIndex first, then the fields that every frequency uses, then the frequency-specific
// ones. A conversion that throws partway leaves the earlier fields filled.
bool LoadForEdit(TfrmEditReminder& editor, RecordTable& tlEvents, Prompts& prompts) {
    using namespace reminder;
    const RecordRow* row = tlEvents.FocusedRow();
    const int index = tlEvents.RowIndex(row);
    if (row == nullptr || index < 0) {
        return false;  // rows but none selected: nothing to edit
    }
    return Guarded(prompts, [&] {
        editor.EditIndex = index;
        const std::string& soundAlert = row->Value(kSoundAlert);
        const std::string& frequency = row->Value(kFrequency);
        const std::string& dayOfWeek = row->Value(kDayOfWeek);
        const std::string& dayOfMonth = row->Value(kDayOfMonth);
        const std::string& date = row->Value(kDate);
        const std::string& time = row->Value(kTime);
        editor.eDescription->setText(BytesToQString(row->Value(kDescription)));
        editor.mMemo->setPlainText(CellToMemo(row->Value(kMemo)));
        // Time is converted for every frequency, so a bad Time text stops the load here.
        editor.TimePicker->setTime(ToQTime(TimeFromText(time)));
        editor.cbSoundAlert->setChecked(soundAlert == kTrue);

        // Returning leaves Guarded successful, so the editor opens with description, memo, time
        // and sound filled but the frequency fields untouched.
        const int f = IndexOf(kFrequencies, frequency);
        if (f < 0) {
            return;  // an unknown word leaves the fields as RefreshForm left them
        }
        editor.cmbFrequency->setCurrentIndex(f);
        // Repeats ValidateEntries's rules, because setCurrentIndex does not emit activated.
        editor.DatePicker->setVisible(f != kWeekly && f != kMonthly);
        if (f != kWeekly && f != kMonthly) {
            editor.DatePicker->setEnabled(f == kOnce);
        }
        editor.WeeklyCombo->setVisible(f == kWeekly);
        editor.MonthlyCombo->setVisible(f == kMonthly);
        if (f == kOnce) {
            // Only a "Once" row's Date is parsed, so a bad date in other rows is never seen.
            editor.DatePicker->setDate(ToQDate(DateFromText(date)));
        } else if (f == kWeekly) {
            // An unknown day word keeps the combo at its previous index.
            if (const int day = IndexOf(kWeekdays, dayOfWeek); day >= 0) {
                editor.WeeklyCombo->setCurrentIndex(day);
            }
        } else if (f == kMonthly) {
            if (const int day = IndexOf(kMonthDays, dayOfMonth); day >= 0) {
                editor.MonthlyCombo->setCurrentIndex(day);
            }
        }
    });
}

}  // namespace vantle
