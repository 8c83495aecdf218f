/*
 * A wizard that gathers a new reminder one page at a time on a QStackedWidget and appends it to
 * the reminder file. Pages are identified by object name. Next and Back choose where to go from
 * the current page's name, and Step4Page remembers which of the four "when" pages was used.
 * Leaving each page copies its answers into hidden widgets on pageSpecial, and Finish builds the
 * row from those copies rather than from the visible pages. AppendRow reloads the file into its
 * own table, appends the row and saves. A show started by the program always restarts at the first
 * page with reset fields.
 */
#include "reminders/ui/frm_reminder_wizard.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/clock.h"
#include "app/data_folder.h"
#include "app/error_report.h"
#include "app/prompts.h"
#include "app/ui/text_codec.h"
#include "app/ui/wizard_buttons.h"
#include "reminders/reminder_row.h"
#include "reminders/ui/reminder_fields.h"

namespace vantle {
namespace {

// The visible and the hidden description edits share this limit, so the copy made on leaving the
// first page is never cut short.
constexpr int kMaxDescription = 50;
// Default time given to every time picker on reset. It is parsed through TimeFromText like stored
// times.
const char* const kMidnight = "00:00:00";
// Shared heading of the four Step4 pages.
const char* const kWhen = "When do you want this event to occur?";

// Plain text format keeps characters such as < and & in answers from being read as markup. Those
// labels are also read back by Bytes.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString Word(std::string_view word) {
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

// Items follow the order of words, so a combo index matches the word list's index.
QComboBox* WordList(const auto& words, QWidget* parent) {
    auto* list = new QComboBox(parent);
    for (std::string_view word : words) {
        list->addItem(Word(word));
    }
    return list;
}

// Converts an answer label's text into the byte form stored in the table.
std::string Bytes(const QLabel* label) {
    return QStringToBytes(label->text());
}

// Label and field pairs, one a row, under a page's text.
void AddGrid(QVBoxLayout* box, std::initializer_list<std::pair<QWidget*, QWidget*>> rows) {
    // A row with a null field leaves column 1 empty, as for the "Time" heading on Step4b. The
    // column stretch keeps fields at the left, and the trailing stretch keeps rows at the top.
    auto* grid = new QGridLayout;
    int r = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(label, r, 0);
        if (field != nullptr) {
            grid->addWidget(field, r, 1, Qt::AlignLeft);
        }
        ++r;
    }
    grid->setColumnStretch(1, 1);
    box->addLayout(grid);
    box->addStretch(1);
}

}  // namespace

// Pages are built before the buttons, and the hidden answer widgets after them. RefreshButtons at
// the end disables Back, because the first page added ("Default") is current.
TfrmReminderWizard::TfrmReminderWizard(Prompts& prompts, const Clock& clock,
                                       std::function<std::string()> reminderFile, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_clock(clock), m_reminderFile(std::move(reminderFile)) {
    setWindowTitle("  Vantle - New Reminder Wizard");
    setObjectName("frmReminderWizard");

    auto* layout = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    layout->addWidget(Pages, 1);
    BuildPages();

    const WizardButtons buttons = AddWizardButtons(this, layout);
    btnBack = buttons.back;
    btnNext = buttons.next;
    btnCancel = buttons.cancel;
    connect(btnBack, &QPushButton::clicked, this, &TfrmReminderWizard::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmReminderWizard::btnNextClick);

    BuildAnswers();
    setFixedSize(440, 300);
    RefreshButtons();
}

// The name becomes the page's objectName, which CurrentPage and ShowPage match against. The
// returned layout belongs to the page, so its parentWidget is the page.
QVBoxLayout* TfrmReminderWizard::AddPage(const char* name, const char* text) {
    auto* page = new QWidget(Pages);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    QLabel* intro = PlainLabel(text, page);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    Pages->addWidget(page);
    return layout;
}

void TfrmReminderWizard::BuildPages() {
    // "Default"
    QVBoxLayout* box = AddPage("Default",
                               "Start scheduling by entering a description for this reminder. You can type "
                               "anything you want here, but you can not leave this field blank.");
    QWidget* page = box->parentWidget();
    RzEdit1 = new QLineEdit(page);
    RzEdit1->setMaxLength(kMaxDescription);
    RzEdit1->setAccessibleName("Description");
    box->addWidget(new QLabel("Description:", page));
    box->addWidget(RzEdit1);
    box->addStretch(1);

    box = AddPage("Step2", "Enter small message you want to be displayed for this reminder:");
    page = box->parentWidget();
    RzMemo1 = new QPlainTextEdit(page);
    LimitMemo(RzMemo1);
    RzMemo1->setAccessibleName("Message");
    RzCheckBox1 = new QCheckBox("Sound an audible alert when this event runs", page);
    RzCheckBox1->setChecked(true);
    box->addWidget(RzMemo1);
    box->addWidget(RzCheckBox1);

    box = AddPage("Step3", "How often do you want this event to occur?");
    page = box->parentWidget();
    auto* group = new QButtonGroup(page);
    // Radios follow kFrequencies order. Later code treats RzRadioButton1 as Once, 3 as Weekly and
    // 6 as Monthly, and the others as daily-like frequencies sharing Step4b.
    QRadioButton** radios[] = {&RzRadioButton1, &RzRadioButton2, &RzRadioButton3,
                               &RzRadioButton4, &RzRadioButton5, &RzRadioButton6};
    for (std::size_t i = 0; i < reminder::kFrequencies.size(); ++i) {
        *radios[i] = new QRadioButton(Word(reminder::kFrequencies[i]), page);
        // A QButtonGroup is exclusive by default, so at most one frequency is checked.
        group->addButton(*radios[i]);
        box->addWidget(*radios[i]);
    }
    RzRadioButton1->setChecked(true);
    box->addStretch(1);

    box = AddPage("Step4a", kWhen);
    page = box->parentWidget();
    RzDateTimePicker2 = NewDatePicker(page);
    RzDateTimePicker1 = NewTimePicker(page);
    AddGrid(box,
            {{new QLabel("Date:", page), RzDateTimePicker2}, {new QLabel("Time:", page), RzDateTimePicker1}});

    box = AddPage("Step4b", kWhen);
    page = box->parentWidget();
    Label12 = PlainLabel("Everyday on:", page);
    RzDateTimePicker3 = NewTimePicker(page);
    // Daily, On weekdays and On weekends share this page. Only Label12's text differs, and it is
    // set on leaving Step3.
    AddGrid(box, {{new QLabel("Time", page), nullptr}, {Label12, RzDateTimePicker3}});

    box = AddPage("Step4c", kWhen);
    page = box->parentWidget();
    RzComboBox1 = WordList(reminder::kWeekdays, page);
    RzDateTimePicker4 = NewTimePicker(page);
    AddGrid(box, {{new QLabel("Date:", page), RzComboBox1}, {new QLabel("Time:", page), RzDateTimePicker4}});

    box = AddPage("Step4d", kWhen);
    page = box->parentWidget();
    RzComboBox2 = WordList(reminder::kMonthDays, page);
    RzDateTimePicker5 = NewTimePicker(page);
    // The "Every … day of the month." sentence is wrapped in one widget so it fills a single grid
    // cell.
    auto* day = new QWidget(page);
    auto* dayRow = new QHBoxLayout(day);
    dayRow->setContentsMargins(0, 0, 0, 0);
    dayRow->addWidget(new QLabel("Every", day));
    dayRow->addWidget(RzComboBox2);
    dayRow->addWidget(new QLabel("day of the month.", day));
    AddGrid(box, {{new QLabel("Date:", page), day}, {new QLabel("Time:", page), RzDateTimePicker5}});

    box =
        AddPage("Step5",
                "You have successfully created a new scheduled event. Click Finish button to save the event "
                "and return to the main Vantle window or click Back button if you want to change the "
                "scheduled event settings ");
    box->addStretch(1);
}

void TfrmReminderWizard::BuildAnswers() {
    // Never added to Pages and kept hidden, so these widgets only hold answers for AppendRow.
    pageSpecial = new QWidget(this);
    pageSpecial->setObjectName("Special");
    pageSpecial->hide();
    eDescription = new QLineEdit(pageSpecial);
    eDescription->setMaxLength(kMaxDescription);
    mMemo = new QPlainTextEdit(pageSpecial);
    cbSoundAlert = new QCheckBox(pageSpecial);
    lblFrequency = PlainLabel("", pageSpecial);
    lblDate = PlainLabel("", pageSpecial);
    lblTime = PlainLabel("", pageSpecial);
    lblDayOfWeek = PlainLabel("", pageSpecial);
    lblDayOfMonth = PlainLabel("", pageSpecial);
}

QString TfrmReminderWizard::CurrentPage() const {
    // With no current page the empty name matches none of the branches in Next or Back.
    return Pages->currentWidget() != nullptr ? Pages->currentWidget()->objectName() : QString();
}

void TfrmReminderWizard::ShowPage(const QString& name) {
    // An unknown name leaves the current page unchanged.
    if (auto* page = Pages->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
        Pages->setCurrentWidget(page);
    }
}

void TfrmReminderWizard::showEvent(QShowEvent* event) {
    // A window restored by the desktop keeps its page; only a new showing starts over.
    if (!event->spontaneous()) {
        FormShow();
    }
    QDialog::showEvent(event);
}

// ShowPage runs before RefreshButtons so the buttons match "Default", with Back disabled and Next
// reading "Next".
void TfrmReminderWizard::FormShow() {
    ShowPage("Default");
    RefreshButtons();
    RefreshForm();
    RzEdit1->setFocus();
}

// Only the visible entries are reset. The hidden answers are overwritten as the pages are passed
// again on the way to Step5.
void TfrmReminderWizard::RefreshForm() {
    RzEdit1->clear();
    RzMemo1->clear();
    RzCheckBox1->setChecked(true);
    RzRadioButton1->setChecked(true);
    RzComboBox1->setCurrentIndex(0);
    RzComboBox2->setCurrentIndex(0);
    const QTime midnight = ToQTime(TimeFromText(kMidnight));
    for (QTimeEdit* picker : {RzDateTimePicker1, RzDateTimePicker3, RzDateTimePicker4, RzDateTimePicker5}) {
        picker->setTime(midnight);
    }
    // A "Once" reminder defaults to today by the injected clock.
    RzDateTimePicker2->setDate(ToQDate(DateOf(m_clock.Now())));
}

void TfrmReminderWizard::RefreshButtons() {
    const QString page = CurrentPage();
    btnBack->setEnabled(page != "Default");
    btnNext->setText(page == "Step5" ? "&Finish" : "&Next >");
}

void TfrmReminderWizard::btnNextClick() {
    const QString page = CurrentPage();
    // The later pages are tested first so that one press moves exactly one page forward.
    if (page == "Step5") {
        Finish();
    } else if (page == "Step4a") {
        ShowPage("Step5");
        RefreshButtons();
        // Date and time are both captured here. The day-of-week and day-of-month labels were
        // already cleared on leaving Step3.
        lblDate->setText(QString::fromStdString(DateText(RzDateTimePicker2->date())));
        lblTime->setText(QString::fromStdString(TimeText(RzDateTimePicker1->time())));
        btnNext->setFocus();
    } else if (page == "Step4b") {
        ShowPage("Step5");
        RefreshButtons();
        lblTime->setText(QString::fromStdString(TimeText(RzDateTimePicker3->time())));
        btnNext->setFocus();
    } else if (page == "Step4c") {
        ShowPage("Step5");
        RefreshButtons();
        lblTime->setText(QString::fromStdString(TimeText(RzDateTimePicker4->time())));
        lblDayOfWeek->setText(RzComboBox1->currentText());
        btnNext->setFocus();
    } else if (page == "Step4d") {
        ShowPage("Step5");
        RefreshButtons();
        lblTime->setText(QString::fromStdString(TimeText(RzDateTimePicker5->time())));
        lblDayOfMonth->setText(RzComboBox2->currentText());
        btnNext->setFocus();
    } else if (page == "Step3") {
        // If several were checked, the last one would win. With the exclusive group only one can
        // be.
        QRadioButton* chosen = nullptr;
        for (QRadioButton* button : {RzRadioButton1, RzRadioButton2, RzRadioButton3, RzRadioButton4,
                                     RzRadioButton5, RzRadioButton6}) {
            if (button->isChecked()) {
                chosen = button;
            }
        }
        // With nothing checked, Next stays on Step3.
        if (chosen == nullptr) {
            return;
        }
        lblFrequency->setText(chosen->text());
        // Clears answers of other frequencies. Choosing Once, going back and choosing Weekly then
        // writes no Date, because lblDate is emptied here.
        if (chosen != RzRadioButton1) {
            lblDate->clear();
        }
        if (chosen != RzRadioButton3) {
            lblDayOfWeek->clear();
        }
        if (chosen != RzRadioButton6) {
            lblDayOfMonth->clear();
        }
        // The time picker of Step4b receives focus unless a branch below picks another widget.
        QWidget* focus = RzDateTimePicker3;
        if (chosen == RzRadioButton1) {
            Step4Page = "Step4a";
            focus = RzDateTimePicker2;
        } else if (chosen == RzRadioButton3) {
            Step4Page = "Step4c";
            // The day combo restarts at its first entry each time Step3 is left.
            RzComboBox1->setCurrentIndex(0);
            focus = RzComboBox1;
        } else if (chosen == RzRadioButton6) {
            Step4Page = "Step4d";
            RzComboBox2->setCurrentIndex(0);
            focus = RzComboBox2;
        } else {
            Step4Page = "Step4b";
            Label12->setText(chosen == RzRadioButton2   ? "Everyday on:"
                             : chosen == RzRadioButton4 ? "Every weekday on:"
                                                        : "Every weekend on:");
        }
        // Remembered so that Back from Step5 returns to the page actually used.
        ShowPage(Step4Page);
        RefreshButtons();
        focus->setFocus();
    } else if (page == "Step2") {
        ShowPage("Step3");
        // Memo and sound choice are copied only when leaving Step2 forward.
        mMemo->setPlainText(RzMemo1->toPlainText());
        cbSoundAlert->setChecked(RzCheckBox1->isChecked());
        RefreshButtons();
        RzRadioButton1->setFocus();
    } else if (page == "Default") {
        // isEmpty tests length only, so a description of blanks passes. The copy into eDescription
        // runs whether or not the page changes.
        if (!RzEdit1->text().isEmpty()) {
            ShowPage("Step2");
            RzMemo1->setFocus();
        } else {
            m_prompts.Information("Description can't be blank!");
            RzEdit1->setFocus();
        }
        eDescription->setText(RzEdit1->text());
        RefreshButtons();
    }
}

// Each Step4 page goes back to Step3, and Step5 goes back to Step4Page. On "Default" nothing
// moves.
void TfrmReminderWizard::btnBackClick() {
    const QString page = CurrentPage();
    if (page == "Step2") {
        ShowPage("Default");
        RzEdit1->setFocus();
    } else if (page == "Step3") {
        ShowPage("Step2");
        RzMemo1->setFocus();
    } else if (page.startsWith("Step4")) {
        ShowPage("Step3");
        RzRadioButton1->setFocus();
    } else if (page == "Step5") {
        ShowPage(Step4Page);
    }
    RefreshButtons();
}

// A failed save is reported and the wizard stays on "Step5" with every answer, so Finish can be
// pressed again.
void TfrmReminderWizard::Finish() {
    // The wizard closes only when Guarded reports that AppendRow completed.
    if (Guarded(m_prompts, [this] { AppendRow(); })) {
        accept();
    }
}

// The path is read once, so the load and the save use the same file. The file is reloaded so that
// the save writes the rows on disk plus the new one.
void TfrmReminderWizard::AppendRow() {
    using namespace reminder;
    const std::string path = m_reminderFile();
    if (FileExists(path)) {
        dxTreeList1.LoadFromFile(path);
    } else {
        dxTreeList1.Clear();  // no file, no reminders: never bring back rows removed behind our back
    }
    // The row is appended before its cells are filled, so any failure from here on must remove it.
    RecordRow* row = dxTreeList1.AddRow();
    try {
        dxTreeList1.SetValue(row, kDescription, QStringToBytes(eDescription->text()));
        dxTreeList1.SetValue(row, kMemo, MemoToCell(mMemo->toPlainText()));
        dxTreeList1.SetValue(row, kSoundAlert, cbSoundAlert->isChecked() ? kTrue : kFalse);
        dxTreeList1.SetValue(row, kFrequency, Bytes(lblFrequency));
        // Only a "Once" answer has a date. It is parsed and reformatted to the canonical text, and
        // a text that does not parse throws into the handler below.
        if (const std::string date = Bytes(lblDate); !date.empty()) {
            dxTreeList1.SetValue(row, kDate, FormatDate(DateFromText(date)));
        }
        // Time is stored canonically for every frequency, because IsDueAt compares time texts.
        dxTreeList1.SetValue(row, kTime, FormatTime(TimeFromText(Bytes(lblTime))));
        dxTreeList1.SetValue(row, kDayOfWeek, Bytes(lblDayOfWeek));
        dxTreeList1.SetValue(row, kDayOfMonth, Bytes(lblDayOfMonth));
        // Spare columns are written blank so the new row has a value in every column.
        dxTreeList1.SetValue(row, kSpare1, "");
        dxTreeList1.SetValue(row, kSpare2, "");
        dxTreeList1.SaveToFile(path);
    } catch (...) {
        // Pressing Finish again must not append the row a second time.
        dxTreeList1.DeleteRow(row);
        // Rethrown so Guarded reports the failure and Finish does not accept.
        throw;
    }
}

}  // namespace vantle
