set(VANTLE_CLI_SOURCES
    cli/accounts_command.cpp
    cli/check_command.cpp
    cli/commands.cpp
    cli/json.cpp
    cli/reminders_command.cpp
    cli/table_json.cpp
)
