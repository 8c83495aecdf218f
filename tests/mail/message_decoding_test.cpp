/*
 * Covers the header decoders: DecodeHeaderText for encoded words in B or Q form, DecodeBase64 with
 * its non-throwing TryDecodeBase64, and DecodeQuotedPrintable. Decoded bytes are returned without
 * charset conversion, as the Latin-1 and ISO-2022-JP cases show.
 */
#include <gtest/gtest.h>

#include <string>

#include "mail/header_decoding.h"

namespace vantle {
namespace {

struct DecodeCase {
    const char* name;
    std::string in;
    std::string out;
};

TEST(DecodeHeaderText, Cases) {
    // Underscores stay as they are unless a B or Q word is present, and then become blanks outside
    // the word too. Blanks between two words vanish, as does a blank after a word. A word that
    // fails Base64, lacks its end marker or has a letter other than B or Q is copied unchanged,
    // and decoding goes on after it.
    const DecodeCase cases[] = {
        {"plain text, underscore kept", "Re: a_b", "Re: a_b"},
        {"Q with Latin-1 byte and underscores", "=?ISO-8859-1?Q?Caf=E9_au_lait?=", "Caf\xE9 au lait"},
        {"lower-case q", "=?iso-8859-1?q?Caf=e9?=", "Caf\xE9"},
        {"underscore outside the word becomes a blank too", "re_x =?UTF-8?Q?a?=", "re x a"},
        {"encoded underscore becomes a blank", "=?UTF-8?Q?a=5Fb?=", "a b"},
        {"B, padded", "=?UTF-8?B?SGVsbG8=?=", "Hello"},
        {"lower-case b", "=?utf-8?b?SGVsbG8=?=", "Hello"},
        {"UTF-8 bytes pass through", "=?UTF-8?B?w6k=?=", "\xC3\xA9"},
        {"ISO-2022-JP keeps its escapes",
         "=?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=", "\x1B$B$3$s$K$A$O\x1B(B"},
        {"adjacent words join without the blanks", "=?UTF-8?B?SGVs?=  =?UTF-8?B?bG8=?=", "Hello"},
        {"blank after a word is lost", "=?UTF-8?Q?Hello?= world", "Helloworld"},
        {"blank before a word stays", "Re: =?UTF-8?Q?Hi?=", "Re: Hi"},
        {"Q text starting with an escape", "=?ISO-8859-1?Q?=E9t=E9?=", "\xE9t\xE9"},
        {"q text starting with an escape", "=?iso-8859-1?q?=E9t=E9?=", "\xE9t\xE9"},
        {"bad escapes stay", "=?UTF-8?Q?50=ZZ=4G?=", "50=ZZ=4G"},
        {"one hex digit at the end", "=?UTF-8?Q?a=4?=", std::string("a\x04")},
        {"soft break dropped", "=?UTF-8?Q?abc=?=", "abc"},
        {"decoded text ends at CR", "=?UTF-8?Q?ab=0Dcd?=", "ab"},
        {"empty encoded text",
         "x=?UTF-8?Q?"
         "?=",
         "x"},
        {"no end marker", "Price =?50% off", "Price =?50% off"},
        {"no end marker after a decoded word", "=?x?Q?a?= b =?x?Q?c", "ab =?x?Q?c"},
        {"letter neither B nor Q", "=?UTF-8?X?abc?= a_b", "=?UTF-8?X?abc?= a_b"},
        {"no letter part", "=?abc?=", "=?abc?="},
        // A word outside the Base64 alphabet is left as it is; later words are still decoded.
        {"bad Base64 left undecoded", "=?UTF-8?B?SGV!sbG8=?=", "=?UTF-8?B?SGV!sbG8=?="},
        {"bad Base64, then a good word", "=?x?B?a!b?= and =?x?Q?ok?=", "=?x?B?a!b?= and ok"},
        {"8-bit bytes unchanged", "Caf\xE9 \xC3\xA9 \xFF", "Caf\xE9 \xC3\xA9 \xFF"},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(DecodeHeaderText(c.in), c.out) << c.name;
    }
}

TEST(DecodeHeaderText, InputAndOutputHoldAtMost255Bytes) {
    // Input is cut to 255 bytes before decoding, so 300 letters give 255.
    EXPECT_EQ(DecodeHeaderText(std::string(300, 'a')), std::string(255, 'a'));
    // A word cut off by the limit has lost its end marker and stays as it is.
    const std::string cut = std::string(250, 'a') + "=?UTF-8?Q?x?=";
    EXPECT_EQ(DecodeHeaderText(cut), cut.substr(0, 255));
}

TEST(DecodeBase64, GroupsAndFill) {
    // Missing padding is accepted, and "QQ==QQ==" gives two bytes, so each group of four is
    // decoded on its own; output stops at 255 bytes.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {"QQ", "A"},
        {"QUI", "AB"},
        {"QQ==QQ==", "AA"},
        {"SsO2cmcgTcO8bGxlcg==", "J\xC3\xB6rg M\xC3\xBCller"},
        {"AAAA", std::string(3, '\0')},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(DecodeBase64(in), out) << in;
    }
    EXPECT_EQ(DecodeBase64(std::string(400, 'Q')).size(), 255u);
}

TEST(DecodeBase64, RaisesInvalidCharacter) {
    // Space, CR, underscore, '!' and 8-bit bytes are all outside the alphabet: DecodeBase64 throws
    // EInOutError and TryDecodeBase64 returns no value.
    for (const char* in : {"QQ!=", " QQ==", "QQ==\r", "QQ_=", "\xC3\xA9"}) {
        try {
            DecodeBase64(in);
            ADD_FAILURE() << "no error for " << in;
        } catch (const EInOutError& e) {
            EXPECT_STREQ(e.what(), "Invalid Character");
        }
        EXPECT_FALSE(TryDecodeBase64(in).has_value()) << in;
    }
}

TEST(DecodeQuotedPrintable, Escapes) {
    // A lone or trailing = is dropped, one hex digit is read as a whole escape, an = before
    // non-hex text stays, and output ends at a line feed.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},      {"=41=42", "AB"}, {"x=3dy", "x=y"}, {"=", ""},     {"a=", "a"},
        {"a=3D", "a"}, {"=4", "\x04"},   {"=G1", "=G1"},   {"a\nb", "a"}, {"\xE9_x", "\xE9_x"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(DecodeQuotedPrintable(in), out) << in;
    }
}

}  // namespace
}  // namespace vantle
