/*
 * Checks TmsMessage::ProcessHeaders against a realistic header, missing and malformed fields and
 * random input, and checks ClearMessage. ProcessHeaders fills Sender, Recipients, CC, Subject,
 * Priority and ReturnReceipt from the lines and keeps the lines themselves in Headers. The Date is
 * then read from Headers with FieldValue and ParseMailDate. Encoded words are decoded, a word that
 * fails to decode is kept as written, and the fields checked stay within 255 bytes.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "mail/header_decoding.h"
#include "mail/mail_date.h"
#include "mail/message.h"

namespace vantle {
namespace {

// As the POP3 client hands them over: header lines, the blank line, one body line, the closing ".".
const TmsHeaders kRealHeader = {
    "Return-Path: <maria@example.org>",
    "Received: from mx.example.org (mx.example.org [192.0.2.7])",
    "\tby mail.example.net with ESMTP id 4F2; Tue, 6 Jul 2021 08:09:12 -0700",
    "From: \"=?UTF-8?Q?Mar=C3=ADa_L=C3=B3pez?=\" <maria@example.org>",
    "To: \"Smith, John\" <john@example.net>, ops@example.net,",
    " \"Bob\" <bob@example.net>",
    "Cc: carol@example.net (Carol)",
    "Subject: =?UTF-8?B?w4ljb2xlIGV0IGNhZsOp?=",
    " =?UTF-8?B?IGF1IGxhaXQ=?=",
    "Date: 6 Jul 21 08:09 -0700",
    "X-Priority: 1",
    "Return-Receipt-To: maria@example.org",
    "MIME-Version: 1.0",
    "",
    "Hello John,",
    ".",
};

TEST(ProcessHeaders, RealWorldHeader) {
    TmsMessage m;
    m.ProcessHeaders(kRealHeader);
    EXPECT_EQ(m.Sender.Name,
              "Mar\xC3\xAD"
              "a L\xC3\xB3pez");
    EXPECT_EQ(m.Sender.Address, "maria@example.org");
    ASSERT_EQ(m.Recipients.size(), 3u);
    EXPECT_EQ(m.Recipients[0].Name, "Smith, John");
    EXPECT_EQ(m.Recipients[0].Address, "john@example.net");
    EXPECT_EQ(m.Recipients[1].Address, "ops@example.net");
    EXPECT_EQ(m.Recipients[2].Name, "Bob");
    ASSERT_EQ(m.CC.size(), 1u);
    EXPECT_EQ(m.CC[0].Name, "Carol");
    EXPECT_EQ(m.CC[0].Address, "carol@example.net");
    EXPECT_TRUE(m.BCC.empty());
    EXPECT_EQ(m.Subject,
              "\xC3\x89"
              "cole et caf\xC3\xA9 au lait");
    EXPECT_EQ(m.Priority, TmsPriority::ptHigh);
    EXPECT_TRUE(m.ReturnReceipt);
    EXPECT_EQ(m.Headers, kRealHeader);

    // The two-digit year 21 is read as 2021 and the missing seconds as 00. The zone is kept as its
    // text.
    const MailDate date = ParseMailDate(FieldValue(m.Headers, "Date"));
    EXPECT_EQ(FormatReceived(date.dateTime), "2021-07-06 08:09:00");
    EXPECT_EQ(date.zone, "-0700");
}

TEST(ProcessHeaders, MissingFields) {
    TmsMessage m;
    m.Subject = "left alone";
    // With no From, To or Subject field none of them is overwritten, so a Subject set beforehand
    // survives.
    m.ProcessHeaders({"Received: by x", "", "."});
    EXPECT_EQ(m.Sender.Name, "");
    EXPECT_EQ(m.Sender.Address, "");
    EXPECT_EQ(m.Subject, "left alone");
    EXPECT_TRUE(m.Recipients.empty());
    EXPECT_EQ(m.Priority, TmsPriority::ptNormal);
    EXPECT_FALSE(m.ReturnReceipt);
}

TEST(ProcessHeaders, Priority) {
    // The X-Priority value must be exactly 1 or 5 to change the priority, and anything after the
    // digit gives normal. Each case starts from ptLow, so an empty header coming back normal shows
    // that ProcessHeaders resets the priority.
    const std::pair<TmsHeaders, TmsPriority> cases[] = {
        {{"X-Priority: 1"}, TmsPriority::ptHigh},
        {{"X-Priority: 5"}, TmsPriority::ptLow},
        {{"X-Priority: 3"}, TmsPriority::ptNormal},
        {{"X-Priority: 1 (Highest)"}, TmsPriority::ptNormal},
        {{}, TmsPriority::ptNormal},
    };
    for (const auto& [lines, priority] : cases) {
        TmsMessage m;
        m.Priority = TmsPriority::ptLow;
        m.ProcessHeaders(lines);
        EXPECT_EQ(m.Priority, priority) << (lines.empty() ? "" : lines[0]);
    }
}

TEST(ClearMessage, EmptiesAllButPriorityAndReturnReceipt) {
    TmsMessage m;
    m.ProcessHeaders(kRealHeader);
    m.Body = {"x"};
    m.Encoding = TmsMessageEncoding::meUU;
    m.CharSet = TmsCharSet::csISO8859;
    // ClearMessage empties the addresses, subject, header and body and restores MIME encoding and
    // US-ASCII. It leaves Priority and ReturnReceipt as the real header set them.
    m.ClearMessage();
    EXPECT_EQ(m.Sender.Name, "");
    EXPECT_EQ(m.Sender.Address, "");
    EXPECT_EQ(m.Subject, "");
    EXPECT_TRUE(m.Recipients.empty() && m.CC.empty() && m.BCC.empty());
    EXPECT_TRUE(m.Headers.empty() && m.Body.empty());
    EXPECT_EQ(m.Encoding, TmsMessageEncoding::meMIME);
    EXPECT_EQ(m.CharSet, TmsCharSet::csUSASCII);
    EXPECT_EQ(m.Priority, TmsPriority::ptHigh);
    EXPECT_TRUE(m.ReturnReceipt);
    EXPECT_EQ(m.Version(), "2.02");
}

// A B-encoded word outside the Base64 alphabet (common in spam) must not stop the mailbox's listing.
TEST(ProcessHeaders, BadBase64WordIsListedAsItIs) {
    TmsMessage m;
    // The first word has a '!' and the second a '*' inside the Base64 text. Neither may throw, and
    // each is kept exactly as written.
    EXPECT_NO_THROW(m.ProcessHeaders({"From: =?UTF-8?B?U3Bh!bQ==?= <spam@example.com>",
                                      "Subject: =?UTF-8?B?V2luIGJpZyE*?= now", "", "."}));
    EXPECT_EQ(m.Sender.Name, "=?UTF-8?B?U3Bh!bQ==?=");
    EXPECT_EQ(m.Sender.Address, "spam@example.com");
    EXPECT_EQ(m.Subject, "=?UTF-8?B?V2luIGJpZyE*?= now");

    m.ClearMessage();
    // The same object still decodes a well-formed Base64 word after the failed one.
    m.ProcessHeaders({"From: a@example.com", "Subject: =?UTF-8?B?V2luIGJpZyE=?=", ""});
    EXPECT_EQ(m.Subject, "Win big!");
}

// The 1 MiB Subject is cut to 255 bytes before its 2000 folded encoded words are decoded, so only
// 'x' bytes remain. Each of the 20000 To items decodes, with '_' giving a blank. A From of 1 MiB
// of '<' still yields a 255-byte name. A Date of 1 MiB of digits gives the default MailDateTime.
TEST(ProcessHeaders, HugeHeaderStaysBounded) {
    TmsHeaders lines{"Subject: " + std::string(1 << 20, 'x')};
    for (int i = 0; i < 2000; ++i) {
        lines.push_back(" =?UTF-8?Q?" + std::string(500, 'y') + "?=");
    }
    std::string to = "To: ";
    for (int i = 0; i < 20000; ++i) {
        to += "=?UTF-8?Q?a_b?= <a@x>,";
    }
    lines.push_back(to);
    lines.push_back("From: " + std::string(1 << 20, '<'));
    lines.push_back("Date: " + std::string(1 << 20, '9'));
    TmsMessage m;
    m.ProcessHeaders(lines);
    EXPECT_EQ(m.Subject, std::string(255, 'x'));
    EXPECT_EQ(m.Recipients.size(), 20000u);
    EXPECT_EQ(m.Recipients.back().Name, "a b");
    EXPECT_EQ(m.Sender.Name, std::string(255, '<'));
    EXPECT_EQ(ParseMailDate(FieldValue(lines, "Date")).dateTime, MailDateTime{});
}

// Random and mutated headers: parsing never raises and never yields more than 255 bytes a field.
TEST(ProcessHeaders, RandomHeadersNeverRaise) {
    // Fragments of encoded words, address punctuation, field names and date parts, so that random
    // edits often produce nearly valid input.
    const std::string pieces[] = {
        "=?",   "?=",        "?B?",    "?Q?",  "?b?",    "?q?", "=E9",  "=",       "_",  "\"",
        ",",    "<",         ">",      "(",    ")",      ":",   " ",    "\t",      "\r", "\xC3\xA9",
        "QQ==", "Subject: ", "From: ", "To: ", "Date: ", "Jan", "2004", "10:20:30"};
    const TmsHeaders seeds = kRealHeader;
    std::mt19937 random(20240521);
    // Each of the 3000 rounds applies 1 to 12 edits to a copy of the real header. An edit inserts
    // a fragment, erases up to five bytes or inserts one random byte.
    for (int round = 0; round < 3000; ++round) {
        TmsHeaders lines = seeds;
        const int edits = 1 + static_cast<int>(random() % 12);
        for (int e = 0; e < edits; ++e) {
            std::string& line = lines[random() % lines.size()];
            // For an empty line the position is 0; otherwise it is any position up to and
            // including the end.
            const std::size_t at = line.empty() ? 0 : random() % (line.size() + 1);
            switch (random() % 3) {
                case 0:
                    line.insert(at, pieces[random() % std::size(pieces)]);
                    break;
                case 1:
                    line.erase(at, random() % 6);
                    break;
                default:
                    line.insert(at, 1, static_cast<char>(random() % 256));
            }
        }
        TmsMessage m;
        ASSERT_NO_THROW(m.ProcessHeaders(lines)) << round;
        EXPECT_LE(m.Subject.size(), 255u);
        EXPECT_LE(m.Sender.Name.size(), 255u);
        EXPECT_LE(m.Sender.Address.size(), 255u);
        for (const TmsMailAddress& a : m.Recipients) {
            ASSERT_LE(a.Name.size(), 255u);
            ASSERT_LE(a.Address.size(), 255u);
        }
        const MailDate date = ParseMailDate(FieldValue(lines, "Date"));
        EXPECT_LE(date.zone.size(), 255u);
        // Even an unparsable date formats to at least 10 bytes.
        EXPECT_GE(FormatReceived(date.dateTime).size(), 10u);
    }
}

}  // namespace
}  // namespace vantle
