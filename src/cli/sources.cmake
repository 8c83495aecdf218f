set(VANTLE_CLI_SOURCES
    cli/commands.cpp
    cli/json.cpp
    cli/reminders_command.cpp
    cli/table_json.cpp
)
