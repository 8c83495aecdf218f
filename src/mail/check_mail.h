#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "accounts/settings.h"
#include "mail/message.h"
#include "mail/pop_client.h"
#include "table/record_table.h"

namespace vantle {

class OnlineMonitor;

// What the mail check asks of the main window.
class MailCheckView {
public:
    virtual ~MailCheckView() = default;
    virtual void StartTrayAnimation() = 0;
    // Shows the new-mail alert modally. Throws ("Cannot make a visible window modal") when the
    // alert is already open.
    virtual void ShowMailNotify() = 0;
    // The port text goes through the window's scratch label and is read back from it.
    virtual std::string PortThroughLabel(const std::string& text) { return text; }
    // A check was asked for while one ran: run one more once the event loop is free again.
    virtual void ScheduleFollowUpCheck() = 0;
};

// The signed decimal (or $/0x hexadecimal) conversion of a text such as a port cell; nullopt for
// text that is not a 32-bit integer.
std::optional<int32_t> StrToInt(const std::string& text);
// Raises "'%s' is not a valid integer value" for text that is not a 32-bit integer.
int32_t StrToIntOrThrow(const std::string& text);

// Checks one account row: logs in, fetches each message's header and appends a row to tlEmail
// (From, Subject, Received, Account), then logs out. Errors are raised to the caller.
void CheckAccount(const RecordRow& account, TmsPOPClient& client, TmsMessage& message, RecordTable& tlEmail,
                  const std::function<std::string(const std::string&)>& portThroughLabel);

// One mail check over the active accounts, while online. A check never starts while another
// runs: such a request is remembered and one follow-up check is asked for when the running one
// is done.
class MailChecker {
public:
    MailChecker(RecordTable& tlEmail, const RecordTable& tlAccs, const OnlineMonitor& monitor,
                TmsPOPClient& client, const Settings& settings, MailCheckView& view);
    ~MailChecker();

    void CheckMail();
    bool Running() const { return m_running; }

    int32_t PrevMailCount = 0;
    int32_t MailCount = 0;

private:
    RecordTable& m_tlEmail;
    const RecordTable& m_tlAccs;
    const OnlineMonitor& m_monitor;
    TmsPOPClient& m_client;
    const Settings& m_settings;
    MailCheckView& m_view;
    TmsMessage m_message;
    bool m_running = false;
    bool m_requestedMeanwhile = false;
};

}  // namespace vantle
