set(VANTLE_TABLE_SOURCES
    table/record_table.cpp
    table/table_file.cpp
)
