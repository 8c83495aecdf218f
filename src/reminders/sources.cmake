# date_time_text.cpp is compiled by src/CMakeLists.txt itself.
set(VANTLE_REMINDERS_SOURCES
    reminders/init_reminders.cpp
    reminders/reminder_schedule.cpp
    reminders/timed_events.cpp
)
