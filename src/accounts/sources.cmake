set(VANTLE_ACCOUNTS_SOURCES
    accounts/account_table.cpp
    accounts/lb_cipher.cpp
)
