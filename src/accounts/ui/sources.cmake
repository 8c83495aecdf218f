set(VANTLE_ACCOUNTS_UI_SOURCES
    accounts/ui/account_edits.cpp
    accounts/ui/frm_account_wizard.cpp
    accounts/ui/frm_edit_account.cpp
    accounts/ui/frm_options.cpp
)
