set(VANTLE_MAIL_MESSAGE_SOURCES
    mail/header_decoding.cpp
    mail/header_text.cpp
    mail/mail_date.cpp
    mail/message.cpp
)
