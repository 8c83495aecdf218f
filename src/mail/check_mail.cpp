/*
 * Runs a POP mail check and fills tlEmail with one row per message header. CheckMail does nothing
 * while offline, postpones a request made while a check runs, clears the table and calls
 * CheckAccount for each enabled account row. CheckAccount sets up the shared client and attaches a
 * MessageSink so that fetched headers reach the shared TmsMessage. It then reads the sender,
 * subject and date from that message after each RetrieveHeaders.
 */
#include "mail/check_mail.h"

#include <cerrno>
#include <climits>
#include <stdexcept>

#include "app/online_monitor.h"
#include "mail/mail_date.h"

namespace vantle {
namespace {

// Hands each fetched header to the message object.
class MessageSink : public MailMessageSink {
public:
    explicit MessageSink(TmsMessage& message) : m_message(message) {}
    void ClearMessage() override { m_message.ClearMessage(); }
    void ProcessHeaders(const std::vector<std::string>& lines) override { m_message.ProcessHeaders(lines); }

private:
    TmsMessage& m_message;
};

// Host, user name and password are cut to their first 255 bytes before they reach the client.
constexpr std::size_t kTextBytes = 255;

std::string Cut(const std::string& text) {
    return text.substr(0, kTextBytes);
}

}  // namespace

std::optional<int32_t> StrToInt(const std::string& text) {
    std::size_t i = 0;
    // Leading blanks and tabs are skipped; trailing ones make the text invalid.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // A '$', or a '0x' or '0X', after the sign selects hexadecimal. Empty text, or a sign or
    // prefix with no digits after it, gives nullopt.
    if (i < text.size() && text[i] == '$') {
        base = 16, ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16, i += 2;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * base + digit;
        // The running value is capped at UINT32_MAX, so the int64_t cannot overflow; for example,
        // "$100000000" fails at its ninth digit.
        if (value > int64_t{UINT32_MAX}) {
            return std::nullopt;
        }
    }
    if (base == 10) {
        // Decimal text must fit int32_t: "-2147483648" is accepted, while "2147483648" is not.
        if (negative ? value > int64_t{INT32_MAX} + 1 : value > INT32_MAX) {
            return std::nullopt;
        }
        return static_cast<int32_t>(negative ? -value : value);
    }
    // Hexadecimal texts cover the whole 32-bit pattern, as the platform's conversion does.
    const auto bits = static_cast<uint32_t>(value);
    // Hexadecimal keeps the bit pattern: "$FFFFFFFF" gives -1, and "-$1" also gives 0u-1, which is
    // -1.
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

int32_t StrToIntOrThrow(const std::string& text) {
    if (const auto value = StrToInt(text)) {
        return *value;
    }
    throw std::runtime_error("'" + text + "' is not a valid integer value");
}

void CheckAccount(const RecordRow& account, TmsPOPClient& client, TmsMessage& message, RecordTable& tlEmail,
                  const std::function<std::string(const std::string&)>& portThroughLabel) {
    // Copies: the account table may be reloaded while this check waits on the server.
    const std::string description = account.Value(0);
    const std::string server = account.Value(1);
    const std::string user = account.Value(2);
    const std::string password = account.Value(3);
    const std::string port = account.Value(4);

    client.SetHost(Cut(server));
    client.SetUserName(Cut(user));
    client.SetPassword(Cut(password));
    // The port text goes through the view's label first, and a non-integer throws; the uint16_t
    // cast keeps only the low 16 bits, so 65536 becomes 0.
    client.SetPort(static_cast<uint16_t>(StrToIntOrThrow(portThroughLabel(port))));

    MessageSink sink(message);
    client.SetMailMessage(&sink);
    // Detach clears the client's pointer to sink on every exit, including a throw, so the client
    // never keeps the address of this stack object.
    struct Detach {
        TmsPOPClient& client;
        ~Detach() { client.SetMailMessage(nullptr); }
    } detach{client};

    client.Login();
    const int count = client.MessageCount();
    for (int j = 0; j < count; ++j) {
        client.SetCurrentMessage(j);
        client.RetrieveHeaders();
        RecordRow* row = tlEmail.AddRow();
        // RetrieveHeaders filled message through the sink; the sender's name is used, or its
        // address when the name is empty.
        const std::string from = message.Sender.Name.empty() ? message.Sender.Address : message.Sender.Name;
        const MailDate date = ParseMailDate(FieldValue(message.Headers, "Date"));
        tlEmail.SetValue(row, 0, from);
        tlEmail.SetValue(row, 1, message.Subject);
        tlEmail.SetValue(row, 2, FormatReceived(date.dateTime));
        tlEmail.SetValue(row, 3, description);
        tlEmail.MakeVisible(row);
    }
    client.Logout();
}

MailChecker::MailChecker(RecordTable& tlEmail, const RecordTable& tlAccs, const OnlineMonitor& monitor,
                         TmsPOPClient& client, const Settings& settings, MailCheckView& view)
    : m_tlEmail(tlEmail),
      m_tlAccs(tlAccs),
      m_monitor(monitor),
      m_client(client),
      m_settings(settings),
      m_view(view) {}

MailChecker::~MailChecker() {
    m_client.SetMailMessage(nullptr);
}

void MailChecker::CheckMail() {
    if (!m_monitor.Online()) {
        return;
    }
    if (m_running) {
        m_requestedMeanwhile = true;  // one follow-up once this check is done
        return;
    }
    m_running = true;
    try {
        m_tlEmail.Clear();
        const int32_t n = m_tlAccs.Count();
        for (int32_t i = 0; i < n; ++i) {
            // The Options dialog may have reloaded the table while we waited: stay within it.
            const RecordRow* account = m_tlAccs.Row(i);
            if (account == nullptr) {
                break;
            }
            // Column 5 holds the enabled flag, and only the exact text "True" counts.
            if (account->Value(5) != "True") {
                continue;
            }
            CheckAccount(*account, m_client, m_message, m_tlEmail,
                         [this](const std::string& text) { return m_view.PortThroughLabel(text); });
        }
    } catch (...) {
        // Any failure ends this check's account loop silently; the rows listed so far stay.
    }
    // This is reached after a normal end and after a swallowed failure, so m_running is reset
    // either way and MailCount reflects the rows listed.
    m_running = false;
    PrevMailCount = MailCount;
    MailCount = m_tlEmail.Count();
    if (m_requestedMeanwhile) {
        m_requestedMeanwhile = false;
        m_view.ScheduleFollowUpCheck();
    }
    // Only a rise in row count animates the tray and alerts; the same number of messages as the
    // last check, or fewer, shows nothing.
    if (MailCount > PrevMailCount) {
        m_view.StartTrayAnimation();
        if (m_settings.MailNotification) {
            m_view.ShowMailNotify();
        }
    }
}

}  // namespace vantle
