#include "app/ui/text_codec.h"

#include <gtest/gtest.h>

namespace vantle {
namespace {

TEST(BytesToQString, DecodesUtf8AndFallsBackTo8BitText) {
    const struct {
        std::string bytes;
        QString text;
    } cases[] = {
        {"plain", "plain"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         QString::fromUtf8("Grüße")},
        {"Gr\xfc\xdf"
         "e",
         QString::fromUtf8("Grüße")},                              // ISO-8859-1 subject
        {"\x93quoted\x94 \x80", QString::fromUtf8("“quoted” €")},  // Windows-1252 extras
        // A 255-byte cut inside a UTF-8 character drops only the unfinished character.
        {"caf\xc3\xa9 \xe2\x82", QString::fromUtf8("café ")},
        {"\xc3", QString::fromUtf8("Ã")},                 // nothing valid before the cut: 8-bit
        {"\xed\xa0\x80", QString::fromUtf8("í\u00a0€")},  // encoded surrogate is not UTF-8
        {std::string("a\0b", 3), QString::fromUtf8("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BytesToQString(c.bytes), c.text) << c.bytes;
    }
}

}  // namespace
}  // namespace vantle
