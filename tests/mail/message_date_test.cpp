/*
 * Tables header Date texts against the received date-time that FormatReceived prints and the zone
 * text that ParseMailDate keeps, then checks the zone length cap and when the time part is
 * printed.
 */
#include <gtest/gtest.h>

#include <string>

#include "mail/mail_date.h"

namespace vantle {
namespace {

TEST(ParseMailDate, Cases) {
    struct Case {
        std::string in, received, zone;
    };
    // Two-digit years 00 to 50 read as 20xx and 51 to 99 as 19xx, while a three-digit year stays
    // as written. A bad time (hour 25, fractional seconds) keeps the date and zone but drops the
    // time. A named zone is upper-cased, and an offset keeps its trailing comment.
    const Case cases[] = {
        {"Mon, 5 Jan 2004 10:20:30 +0100", "2004-01-05 10:20:30", "+0100"},
        {"5 Jan 2004 10:20:30 +0100", "2004-01-05 10:20:30", "+0100"},
        {"05 JAN 04 10:20", "2004-01-05 10:20:00", ""},
        {"5 Jan 98 10:20:30", "1998-01-05 10:20:30", ""},
        {"5 Jan 00 10:20:30", "2000-01-05 10:20:30", ""},
        {"5 Jan 50 10:20:30", "2050-01-05 10:20:30", ""},
        {"5 Jan 51 10:20:30", "1951-01-05 10:20:30", ""},
        {"5 Jan 104 10:20:30", "0104-01-05 10:20:30", ""},
        {"Mon, 5 Jan 2004", "2004-01-05", ""},
        {"Mon, 5 Jan 2004 00:00:00 +0000", "2004-01-05", "+0000"},
        {"29 Feb 2004 23:59:59 GMT", "2004-02-29 23:59:59", "GMT"},
        {"Tue, 6 Jul 2021 08:09:10 -0700 (PDT)", "2021-07-06 08:09:10", "-0700 (PDT)"},
        {"tue,  6 jul 2021  8:9 est", "2021-07-06 08:09:00", "EST"},
        {"5 Jan 2004 10:20, GMT", "2004-01-05 10:20:00", "GMT"},
        {"\"5 Dec 2004 10:20:30\"", "2004-12-05 10:20:30", ""},
        {"5 Jan 2004 25:00:00 GMT", "2004-01-05", "GMT"},
        {"5 Jan 2004 10:20:30.5 GMT", "2004-01-05", "GMT"},
        // Unreadable or impossible dates: date-time 0 and no zone.
        {"31 Feb 2004 10:00:00", "1899-12-30", ""},
        {"29 Feb 2100 10:00:00 +0100", "1899-12-30", ""},
        {"31 Apr 2004 10:00:00", "1899-12-30", ""},
        {"0 Jan 2004 10:00:00", "1899-12-30", ""},
        {"5 Foo 2004 10:00:00 GMT", "1899-12-30", ""},
        {"5 Jan 2004, 10:20", "1899-12-30", ""},
        {"2004-01-05 10:20:30", "1899-12-30", ""},
        {"5 Jan 10000 10:00:00", "1899-12-30", ""},
        {"5 Jan 99999999999 10:00", "1899-12-30", ""},
        {"Mon, 5 Jan", "1899-12-30", ""},
        {"no date here", "1899-12-30", ""},
        {"", "1899-12-30", ""},
    };
    for (const Case& c : cases) {
        const MailDate date = ParseMailDate(c.in);
        EXPECT_EQ(FormatReceived(date.dateTime), c.received) << c.in;
        EXPECT_EQ(date.zone, c.zone) << c.in;
    }
}

TEST(ParseMailDate, ZoneTextCutTo255Bytes) {
    // 300 zone letters after a valid date come back as the first 255.
    const MailDate date = ParseMailDate("5 Jan 2004 10:20:30 " + std::string(300, 'Z'));
    EXPECT_EQ(date.zone, std::string(255, 'Z'));
}

TEST(FormatReceived, TimeLeftOutOnlyAtMidnight) {
    // A default MailDateTime prints as 1899-12-30. The time is left out only when it is exactly
    // 00:00:00, so one second past midnight still shows.
    EXPECT_EQ(FormatReceived(MailDateTime{}), "1899-12-30");
    EXPECT_EQ(FormatReceived({{2004, 1, 5}, {0, 0, 1}}), "2004-01-05 00:00:01");
    EXPECT_EQ(FormatReceived({{2004, 1, 5}, {0, 0, 0}}), "2004-01-05");
}

}  // namespace
}  // namespace vantle
