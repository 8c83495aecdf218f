set(VANTLE_REMINDERS_UI_SOURCES
    reminders/ui/frm_edit_reminder.cpp
    reminders/ui/frm_reminder_wizard.cpp
    reminders/ui/reminder_fields.cpp
)
