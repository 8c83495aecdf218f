set(VANTLE_CLI_SOURCES
    cli/commands.cpp
    cli/json.cpp
    cli/table_json.cpp
)
