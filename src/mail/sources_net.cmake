# Socket layer and POP3 client (core, POSIX sockets).
set(VANTLE_MAIL_NET_SOURCES
    mail/net_convert.cpp
    mail/net_resolver.cpp
    mail/pop_client.cpp
    mail/socket.cpp
    mail/socket_client.cpp
    mail/socket_errors.cpp
)
