// Mail headers as a hostile server may send them: parsing must never crash or raise.
#include <cstdint>
#include <string>
#include <string_view>

#include "mail/header_decoding.h"
#include "mail/mail_date.h"
#include "mail/message.h"
#include "mail/pop_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string block(reinterpret_cast<const char*>(data), size);
    vantle::TmsMessage message;
    message.ProcessHeaders(vantle::TmsPOPClient::SplitLines(block));
    const vantle::MailDate date = vantle::ParseMailDate(vantle::FieldValue(message.Headers, "Date"));
    (void)vantle::FormatReceived(date.dateTime);
    (void)vantle::DecodeHeaderText(std::string_view(block).substr(0, 300));
    return 0;
}
