#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>

#include "table/record_table.h"

namespace vantle {

class MainController;
class MainView;
class Prompts;
class RecordListView;
class SettingsStore;
class TfrmAccountWizard;
class TfrmEditAccount;

// The Options dialog: the five settings and the mail accounts. Every showing reloads both; OK saves
// them and re-applies them to the running program, Cancel leaves everything as it was.
class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    // main owns the settings, the main window's account table and the data folder; view is the
    // main window that stay-on-top and the mail timer act on.
    TfrmOptions(MainController& main, MainView& view, SettingsStore& store, Prompts& prompts,
                QWidget* parent = nullptr);
    ~TfrmOptions() override;

    // The account dialogs that Add and Edit open; both write into this dialog's list.
    void UseAccountDialogs(TfrmEditAccount& editAccount, TfrmAccountWizard& accountWizard);

    // Shows the dialog modally; QDialog::Accepted after an OK that saved everything.
    int Execute() { return exec(); }

    void FormShow();
    // "&Edit" and "&Remove" enabled exactly when the list has rows.
    void RefreshButtons();
    void btnAddClick();
    void btnEditClick();
    void btnRemoveClick();
    void btnOKClick();

    QTabWidget* Tabs = nullptr;
    QWidget* pageGeneral = nullptr;
    QWidget* pageAccounts = nullptr;
    QComboBox* cmbStartupFolder = nullptr;
    QSpinBox* eInterval = nullptr;
    QCheckBox* cbCheckOnStartup = nullptr;
    QCheckBox* cbMailNotification = nullptr;
    QCheckBox* cbStayOnTop = nullptr;
    QCheckBox* cbAutostart = nullptr;  // reflects the user's autostart entry each time it is shown
    RecordListView* tlAccounts = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildGeneral();
    void BuildAccounts();
    void Command(const std::function<void()>& handler);

    MainController& m_main;
    MainView& m_view;
    SettingsStore& m_store;
    Prompts& m_prompts;
    TfrmEditAccount* m_editAccount = nullptr;
    TfrmAccountWizard* m_accountWizard = nullptr;
    RecordTable m_accounts;          // the list being edited; reaches accounts.dat only on OK
    bool m_intervalTouched = false;  // the interval field was edited since the dialog was shown
};

}  // namespace vantle
