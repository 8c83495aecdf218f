/*
 * Exercises TmsClientSocket against a FakeServer on the loopback interface: host and port parsing,
 * name lookup, reading lines and replies, reading dot-terminated blocks with their size limits,
 * time-outs, cancelling and sending. The tests read the CountingPump's count and set its onPump
 * hook to act in the middle of a wait, such as cancelling or releasing a lookup. The tests also
 * check the Winsock-style codes and texts made from errno and lookup errors.
 */
#include "mail/socket_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "mail/fake_pop_server.h"
#include "mail/socket_errors.h"

namespace vantle {
namespace {

using namespace std::chrono_literals;
using testing::CountingPump;
using testing::FakeConnection;
using testing::FakeServer;

// Runs body and returns the text of the exception of type E it throws.
template <typename E, typename F>
std::string ErrorText(F&& body) {
    // An exception of another type passes through. When nothing is thrown, the marker text makes
    // the comparison fail.
    try {
        body();
    } catch (const E& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

class SocketTest : public ::testing::Test {
protected:
    TmsClientSocket& Client(const FakeServer& server) {
        m_client.SetHost("127.0.0.1");
        m_client.SetPort(server.Port());
        return m_client;
    }

    void SetUp() override {
        // A wait that never ends fails the test in seconds rather than a minute.
        m_client.SetTimeOut(10);
    }

    CountingPump m_pump;
    TmsClientSocket m_client{m_pump};
};

TEST(SocketErrorsTest, PlatformCodesKeepTheWinsockTexts) {
    // errno values map to their Winsock numbers and texts.
    EXPECT_EQ(WinsockErrorText(WinsockCodeFromErrno(ECONNREFUSED)), "[10061] Connection refused");
    EXPECT_EQ(WinsockErrorText(WinsockCodeFromErrno(ECONNRESET)), "[10054] Connection reset by peer");
    EXPECT_EQ(WinsockErrorText(WinsockCodeFromErrno(ETIMEDOUT)), "[10060] Connection timed out");
    EXPECT_EQ(WinsockErrorText(WinsockCodeFromErrno(EHOSTUNREACH)), "[10065] No Route to Host");
    EXPECT_EQ(WinsockErrorText(WinsockCodeFromErrno(EACCES)), "[10013] Permission denied.");
    EXPECT_EQ(WinsockErrorText(WinsockCodeFromLookup(EAI_NONAME, 0)), "[11001] Host not found");
    EXPECT_EQ(WinsockErrorText(WinsockCodeFromLookup(EAI_AGAIN, 0)),
              "[11002] Non-Authoritative Host not found");
    // A lookup reporting EAI_SYSTEM takes its code from the errno passed with it.
    EXPECT_EQ(WinsockErrorText(WinsockCodeFromLookup(EAI_SYSTEM, ECONNREFUSED)),
              "[10061] Connection refused");
    EXPECT_EQ(WinsockErrorText(0), "[0] No Error");
    // A code without a text, and an errno without an equivalent.
    EXPECT_EQ(WinsockErrorText(10099), "Winsock error no 10099");
    // A code with no text is printed as its number, and an errno with no mapping passes through as
    // the number itself.
    EXPECT_EQ(WinsockErrorText(WinsockCodeFromErrno(EIO)), "Winsock error no " + std::to_string(EIO));
}

TEST(SocketHostTest, ColonSetsThePortAndAPlainNameRestoresTheDefault) {
    CountingPump pump;
    struct Case {
        int defaultPort;
        int portBefore;
        std::string value;
        std::string host;
        int port;
    };
    // After a colon, the text up to the end must be a whole number to set the port; otherwise, as
    // with no colon, the port goes back to the constructor's default. A default of 0 leaves the
    // earlier port for a plain name, but a non-numeric port still gives 0. The host is cut to 255
    // bytes.
    const Case cases[] = {
        {110, 110, "mail.example.com:995", "mail.example.com", 995},
        {110, 995, "mail.example.com:pop", "mail.example.com", 110},
        {110, 995, "mail.example.com:", "mail.example.com", 110},
        {110, 995, "mail.example.com", "mail.example.com", 110},
        {110, 995, "a:1:2", "a", 110},  // only the first colon splits; "1:2" is no number
        {0, 25, "mail.example.com", "mail.example.com", 25},
        {0, 25, "mail.example.com:x", "mail.example.com", 0},
        {110, 110, std::string(300, 'h'), std::string(255, 'h'), 110},
    };
    for (const Case& c : cases) {
        TmsClientSocket socket(pump, c.defaultPort);
        socket.SetPort(c.portBefore);
        socket.SetHost(c.value);
        EXPECT_EQ(socket.Host(), c.host) << c.value;
        EXPECT_EQ(socket.Port(), c.port) << c.value;
    }
}

TEST_F(SocketTest, ClosedPortIsRefused) {
    // A port that was just free and has no listener.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 lets the system pick a free port, getsockname reads it back, and closing
    // the probe leaves nothing listening there.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);

    m_client.SetHost("127.0.0.1");
    m_client.SetPort(ntohs(address.sin_port));
    // ECONNREFUSED surfaces under its Winsock code and text.
    EXPECT_EQ(ErrorText<EWinsockError>([&] { m_client.Connect(); }), "[10061] Connection refused");
}

TEST_F(SocketTest, UnknownHostIsNotFound) {
    m_client.SetHost("no-such-host.invalid");
    // The reserved .invalid domain never resolves, giving the host-not-found code.
    EXPECT_EQ(ErrorText<EWinsockError>([&] { m_client.Connect(); }), "[11001] Host not found");
}

TEST_F(SocketTest, HostNameIsLookedUp) {
    FakeServer server([](FakeConnection& c) { c.Send("+OK named\r\n"); });
    m_client.SetHost("localhost");
    m_client.SetPort(server.Port());
    m_client.Connect();
    EXPECT_TRUE(m_client.Connected());
    EXPECT_EQ(m_client.ReadLine(), "+OK named");
}

// A resolver that answers 127.0.0.1 only once released, as a slow name server would.
struct SlowResolver {
    // Shared pointers keep both flags alive inside the lookup even after the SlowResolver and the
    // failed Connect are gone.
    std::shared_ptr<std::atomic<bool>> release = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);

    NetLookup::Resolver Function() const {
        return [release = release, finished = finished](const std::string&, in_addr& address) {
            // The lookup polls every 2 ms until released, then fills in the loopback address,
            // marks itself finished and returns 0.
            while (!*release) {
                std::this_thread::sleep_for(2ms);
            }
            inet_aton("127.0.0.1", &address);
            *finished = true;
            return 0;
        };
    }
};

TEST_F(SocketTest, LookupRunsWhileTheInterfaceKeepsRunning) {
    FakeServer server([](FakeConnection& c) { c.Send("+OK found\r\n"); });
    SlowResolver resolver;
    m_client.SetResolver(resolver.Function());
    m_client.SetHost("slow.example");
    m_client.SetPort(server.Port());
    // The answer can only come once the interface has had its turn a few times.
    m_pump.onPump = [&](int count) {
        // The release comes only on the third pump call, so Connect has to keep pumping while the
        // lookup runs.
        if (count == 3) {
            *resolver.release = true;
        }
    };
    m_client.Connect();
    EXPECT_GE(m_pump.count, 3);
    EXPECT_EQ(m_client.ReadLine(), "+OK found");
}

TEST_F(SocketTest, AbandonedLookupFinishesHarmlessly) {
    // Connect gives up once through a cancel at the second pump call and once through a 200 ms
    // time-out. In both cases it leaves no socket open while the lookup is still blocked.
    for (const bool cancel : {true, false}) {
        SlowResolver resolver;
        m_client.SetResolver(resolver.Function());
        m_client.SetHost("slow.example");
        m_client.SetTimeOut(200ms);
        m_pump.count = 0;
        m_pump.onPump = [&](int count) {
            if (cancel && count == 2) {
                m_client.Cancel();
            }
        };
        if (cancel) {
            EXPECT_THROW(m_client.Connect(), EmsCanceledError);
        } else {
            EXPECT_THROW(m_client.Connect(), EmsTimedOutError);
        }
        EXPECT_EQ(m_client.Handle(), -1);
        *resolver.release = true;
        for (int i = 0; i < 500 && !*resolver.finished; ++i) {
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_TRUE(*resolver.finished);
    }
}

TEST_F(SocketTest, ReadLineTakesNothingPastTheLineFeed) {
    FakeServer server([](FakeConnection& c) {
        // One write: the reply line and the block after it arrive together.
        c.Send("+OK 2 lines\r\nSubject: one\r\n.\r\n");
        c.WaitForClose();
    });
    TmsClientSocket& client = Client(server);
    client.Connect();
    EXPECT_EQ(client.ReadLine(), "+OK 2 lines");
    std::string block;
    // ReadLine must leave the rest of that single read buffered, and ReadToStream returns the
    // block with its terminator.
    client.ReadToStream(block, -1);
    EXPECT_EQ(block, "Subject: one\r\n.\r\n");
}

TEST_F(SocketTest, LineEndsAndPeerClosingMidLine) {
    FakeServer server([](FakeConnection& c) { c.Send("lone LF\nCR\rinside\n\r\npartial"); });
    TmsClientSocket& client = Client(server);
    client.Connect();
    EXPECT_EQ(client.ReadLine(), "lone LF");
    EXPECT_EQ(client.ReadLine(), "CRinside");  // the first CR of a line is dropped, wherever it is
    EXPECT_EQ(client.ReadLine(), "");
    // The peer's close is noticed only when a read reaches it, so Closed turns true once the
    // unterminated last line is returned.
    EXPECT_FALSE(client.Closed());
    EXPECT_EQ(client.ReadLine(), "partial");
    EXPECT_TRUE(client.Closed());
}

TEST_F(SocketTest, ReplyInManyTinyWrites) {
    const std::string reply = "+OK Dovecot ready, sent one byte per write.";
    FakeServer server([&](FakeConnection& c) { c.SendInPieces(reply + "\r\n", 1, 1ms); });
    TmsClientSocket& client = Client(server);
    client.Connect();
    // The line assembled from one-byte writes gives 1 from ReadReply, and LastResponse holds it
    // without CR LF.
    EXPECT_EQ(client.ReadReply(), 1);
    EXPECT_EQ(client.LastResponse(), reply);
}

TEST_F(SocketTest, MultiLineReplyRunsToTheLineWithABlankAfterTheCode) {
    FakeServer server([](FakeConnection& c) {
        c.Send("250-first\r\n250-second\r\n250 last\r\nnext\r\n");
        c.WaitForClose();
    });
    TmsClientSocket& client = Client(server);
    client.Connect();
    // A line with '-' after the code continues the reply. The first line with a blank after the
    // code ends it and becomes LastResponse, and the line after it stays unread.
    EXPECT_EQ(client.ReadMultiLineReply(), 1);
    EXPECT_EQ(client.LastResponse(), "250 last");
    EXPECT_EQ(client.ReadLine(), "next");
}

// Sends the pieces as separate writes with a pause between them and reads them as one block.
std::string ReadBlockInPieces(TmsClientSocket& client, const std::vector<std::string>& pieces) {
    // Each piece is its own write, 15 ms after the last, and the connection stays open until the
    // client disconnects.
    FakeServer server([&](FakeConnection& c) {
        for (const std::string& piece : pieces) {
            c.Send(piece);
            std::this_thread::sleep_for(15ms);
        }
        c.WaitForClose();
    });
    client.SetHost("127.0.0.1");
    client.SetPort(server.Port());
    client.Connect();
    std::string stream;
    client.ReadToStream(stream, -1);
    client.Disconnect();
    return stream;
}

TEST_F(SocketTest, BlockIsRecognisedHoweverItIsSplit) {
    const std::string blocks[] = {
        "Subject: split\r\n..stuffed line\r\n\r\n.\r\n",
        ".\r\n",  // an empty block
    };
    for (const std::string& block : blocks) {
        // Every cut position is tried, including inside the CR LF and between '.' and CR, so the
        // terminator has to be found across separate reads.
        for (std::size_t cut = 1; cut < block.size(); ++cut) {
            EXPECT_EQ(ReadBlockInPieces(m_client, {block.substr(0, cut), block.substr(cut)}), block)
                << "cut at " << cut;
        }
    }
    // A piece that is just "." CR LF ends the block only at the start of a line.
    EXPECT_EQ(ReadBlockInPieces(m_client, {"Note: not the end", ".\r\n", "Next: line\r\n.\r\n"}),
              "Note: not the end.\r\nNext: line\r\n.\r\n");
}

TEST_F(SocketTest, ProgressReportsBytesAndLines) {
    FakeServer server([](FakeConnection& c) {
        c.Send("A: 1\r\nB: 2\r\n.\r\n");
        c.WaitForClose();
    });
    TmsClientSocket& client = Client(server);
    int perc = 0, bytes = 0, lines = 0;
    // With -1 passed to ReadToStream, the percent reported is -1. The 15 bytes are three lines
    // with their CR LF, 6 + 6 + 3.
    client.OnTransferProgress = [&](int p, int b, int l) { perc = p, bytes = b, lines = l; };
    client.Connect();
    std::string stream;
    client.ReadToStream(stream, -1);
    EXPECT_EQ(perc, -1);
    EXPECT_EQ(bytes, 15);
    EXPECT_EQ(lines, 3);
}

TEST_F(SocketTest, OverLongLineEndsTheRead) {
    // 2047 bytes is the longest line accepted, so the 3000-byte line after it raises.
    const std::string longest(2047, 'x');
    FakeServer server([&](FakeConnection& c) {
        c.Send(longest + "\r\n" + std::string(3000, 'y') + "\r\n");
        c.WaitForClose();
    });
    TmsClientSocket& client = Client(server);
    client.Connect();
    EXPECT_EQ(client.ReadLine(), longest);
    EXPECT_EQ(ErrorText<EmsProtocolError>([&] { client.ReadLine(); }), "Reply line longer than 2047 bytes");
}

TEST_F(SocketTest, EndlessBlockEndsAtOneMebibyte) {
    FakeServer server([](FakeConnection& c) {
        // The server keeps writing 64 KiB lines with no terminator, so only the 1 MiB limit ends
        // the read, after about 16 lines.
        const std::string lines(64 * 1024, 'z');
        while (c.Send(lines + "\r\n")) {
        }
    });
    TmsClientSocket& client = Client(server);
    client.Connect();
    std::string stream;
    EXPECT_EQ(ErrorText<EmsProtocolError>([&] { client.ReadToStream(stream, -1); }),
              "Multi-line reply larger than 1 MiB");
}

TEST_F(SocketTest, PeerClosingMidBlockIsAnError) {
    // The peer closes after one line, before any terminator.
    FakeServer server([](FakeConnection& c) { c.Send("Subject: cut\r\n"); });
    TmsClientSocket& client = Client(server);
    client.Connect();
    std::string stream;
    EXPECT_EQ(ErrorText<EmsProtocolError>([&] { client.ReadToStream(stream, -1); }),
              "Connection closed by the server");
}

TEST_F(SocketTest, SilentServerTimesOutWhileTheInterfaceRuns) {
    FakeServer server([](FakeConnection& c) { c.WaitForClose(); });
    TmsClientSocket& client = Client(server);
    // 300 ms of silence times out both ReadLine and ReadToStream, and the pump ran during the
    // wait.
    client.SetTimeOut(300ms);
    client.Connect();
    EXPECT_EQ(ErrorText<EmsTimedOutError>([&] { client.ReadLine(); }), "Operation timed out");
    EXPECT_GT(m_pump.count, 0);
    std::string stream;
    EXPECT_EQ(ErrorText<EmsTimedOutError>([&] { client.ReadToStream(stream, -1); }), "Operation timed out");
}

TEST_F(SocketTest, EveryByteRestartsTheInactivityLimit) {
    // Twelve bytes 100 ms apart take longer than the limit in total, never between two bytes.
    FakeServer server([](FakeConnection& c) {
        c.SendInPieces("+OK slowly\r\n", 1, 100ms);
        c.WaitForClose();
    });
    TmsClientSocket& client = Client(server);
    client.SetTimeOut(500ms);
    client.Connect();
    EXPECT_EQ(client.ReadLine(), "+OK slowly");
}

TEST_F(SocketTest, CancelFromTheEventPump) {
    FakeServer server([](FakeConnection& c) { c.WaitForClose(); });
    TmsClientSocket& client = Client(server);
    client.Connect();
    // Cancel at the third pump call. The count staying at 3 shows that ReadLine stops at once,
    // without pumping again.
    m_pump.onPump = [&](int count) {
        if (count == 3) {
            client.Cancel();
        }
    };
    EXPECT_EQ(ErrorText<EmsCanceledError>([&] { client.ReadLine(); }), "Operation has been canceled");
    EXPECT_EQ(m_pump.count, 3);
    // Later operations of the same exchange are refused too; a new connection starts afresh.
    EXPECT_THROW(client.SendLine("QUIT"), EmsCanceledError);
    m_pump.onPump = nullptr;
    // Connect starts a new exchange and clears the canceled state.
    client.Connect();
    EXPECT_FALSE(client.Canceled());
}

TEST_F(SocketTest, ConnectClosesTheSocketLeftOpenBefore) {
    FakeServer server([](FakeConnection& c) { c.WaitForClose(); });
    TmsClientSocket& client = Client(server);
    client.Connect();
    // The second Connect closes the first connection. The loop polls up to 200 times, 10 ms apart,
    // for the server to see that close.
    client.Connect();
    for (int i = 0; i < 200 && server.ClosedByClient() == 0; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(server.ClosedByClient(), 1);
}

TEST_F(SocketTest, DisconnectTwiceDoesNothingTheSecondTime) {
    FakeServer server([](FakeConnection& c) { c.WaitForClose(); });
    TmsClientSocket& client = Client(server);
    int disconnected = 0;
    client.OnDisconnected = [&] { ++disconnected; };
    client.Connect();
    client.Disconnect();
    client.Disconnect();
    // OnDisconnected fires only for the Disconnect that actually closed a socket.
    EXPECT_EQ(disconnected, 1);
    EXPECT_EQ(client.Handle(), -1);
}

TEST_F(SocketTest, SendLineSendsTheBytesAndCrLf) {
    FakeServer server([](FakeConnection& c) { c.WaitForClose(); });
    TmsClientSocket& client = Client(server);
    client.Connect();
    client.SendLine("TOP 1 1");
    const std::string big(200000, 'b');  // more than the socket buffers take at once
    client.SendLine(big);
    client.Disconnect();
    for (int i = 0; i < 200 && server.ClosedByClient() == 0; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    // The 200000-byte line arrives whole, so SendLine kept writing until all its bytes and the CR
    // LF had gone out.
    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"TOP 1 1", big}));
}

}  // namespace
}  // namespace vantle
