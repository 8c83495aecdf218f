/*
 * Tests the mapping between a RecordTable and its JSON form. TableToJson writes every row with all
 * six keys in a fixed order, cell bytes as characters U+0000 to U+00FF, and children nested the
 * same way. TableFromJson fills a table from that form and gives missing keys the new-row
 * defaults. On bad input it throws JsonError naming the path and position of the first problem.
 * The tests check exact output, byte-for-byte round trips, the value ranges, and that a failed
 * load leaves the table as it was.
 */
#include "cli/table_json.h"

#include "cli/json.h"
#include "table/record_table.h"

#include <gtest/gtest.h>

#include <string>

namespace vantle {
namespace {

TEST(TableJsonTest, WritesTheExactShape) {
    RecordTable table;
    // An empty table still writes the rows key with an empty array.
    EXPECT_EQ(TableToJson(table), R"({"rows":[]})");

    RecordRow* row = table.AddRow();
    row->SetValue(0, "abc");
    row->SetValue(1, "");
    // SetValue(1, "") still makes the cell list two long, so an empty trailing cell is written.
    // The second row sets no cell and writes cells as an empty array.
    RecordRow* second = table.AddRow();
    second->imageIndex = -3;
    second->selectedIndex = 2;
    second->stateIndex = 7;
    second->tag = 4294967295u;
    // resize makes a default child, which writes the same defaults as a new row: image 0, selected
    // -1, state -1, tag 0.
    second->children.resize(1);
    second->children[0].SetValue(0, "q\"\\\n");
    EXPECT_EQ(TableToJson(table),
              R"({"rows":[{"image":0,"selected":-1,"state":-1,"tag":0,"cells":["abc",""],"children":[]},)"
              R"({"image":-3,"selected":2,"state":7,"tag":4294967295,"cells":[],"children":[)"
              R"({"image":0,"selected":-1,"state":-1,"tag":0,"cells":["q\"\\\n"],"children":[]}]}]})");
}

TEST(TableJsonTest, BytesAboveAsciiBecomeLatin1Characters) {
    RecordTable table;
    table.AddRow()->SetValue(0, "\xE9\xFF\x80\x7F\x01");
    EXPECT_EQ(TableToJson(table),
              "{\"rows\":[{\"image\":0,\"selected\":-1,\"state\":-1,\"tag\":0,"
              "\"cells\":[\"\xC3\xA9\xC3\xBF\xC2\x80\x7F\\u0001\"],\"children\":[]}]}");
}

TEST(TableJsonTest, EveryByteRoundTrips) {
    RecordTable table;
    RecordRow* row = table.AddRow();
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    row->SetValue(0, all);
    // Cell 2 is a lone NUL and cell 1 is never set, so the round trip covers both, alongside every
    // byte value in cell 0 and in a child.
    row->SetValue(2, std::string(1, '\0'));
    row->children.resize(1);
    row->children[0].SetValue(0, all);

    RecordTable back;
    TableFromJson(TableToJson(table), back);
    // The JSON of both tables is compared, and then the cells, so nothing may be lost in either
    // direction.
    EXPECT_EQ(TableToJson(back), TableToJson(table));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Row(0)->cells, row->cells);
    EXPECT_EQ(back.Row(0)->children[0].cells, row->children[0].cells);
}

TEST(TableJsonTest, MissingKeysTakeTheNewRowDefaults) {
    RecordTable table;
    TableFromJson(R"({"rows":[{}, {"tag":4294967295,"image":-2147483648,"cells":["\u00ff","x"]}]})", table);
    ASSERT_EQ(table.Count(), 2);
    const RecordRow* first = table.Row(0);
    EXPECT_EQ(first->imageIndex, 0);
    EXPECT_EQ(first->selectedIndex, -1);
    EXPECT_EQ(first->stateIndex, -1);
    EXPECT_EQ(first->tag, 0u);
    EXPECT_TRUE(first->cells.empty());
    EXPECT_TRUE(first->children.empty());
    const RecordRow* second = table.Row(1);
    EXPECT_EQ(second->tag, 4294967295u);
    EXPECT_EQ(second->imageIndex, INT32_MIN);
    EXPECT_EQ(second->cells, (std::vector<std::string>{"\xFF", "x"}));
}

TEST(TableJsonTest, RejectsWhatIsNotATableAndLeavesTheTableAlone) {
    // Whole numbers written as 1.0, strings and null are rejected for the int fields just like
    // out-of-range values. The tag takes only 0 to 4294967295.
    const struct {
        std::string json;
        const char* error;
    } cases[] = {
        {R"([])", "the document (line 1, column 1): must be an object with \"rows\""},
        {R"({})", "the document (line 1, column 1): has no \"rows\""},
        {R"({"rows":[],"extra":1})", "extra (line 1, column 20): unknown key"},
        {R"({"rows":{}})", "rows (line 1, column 9): must be an array"},
        {R"({"rows":[1]})", "rows[0] (line 1, column 10): must be an object"},
        {R"({"rows":[{"cells":["\u0100"]}]})",
         "rows[0].cells[0] (line 1, column 20): character U+0100 is above "
         "U+00FF; a cell holds bytes"},
        {"{\"rows\":[{\"cells\":[\"ok\",\"\xE2\x82\xAC\"]}]}",
         "rows[0].cells[1] (line 1, column 25): character "
         "U+20AC is above U+00FF; a cell holds bytes"},
        {R"({"rows":[{"cells":"abc"}]})", "rows[0].cells (line 1, column 19): must be an array"},
        {R"({"rows":[{"cells":[1]}]})", "rows[0].cells[0] (line 1, column 20): must be a string"},
        {R"({"rows":[{"tag":-1}]})",
         "rows[0].tag (line 1, column 17): must be an integer from 0 to 4294967295"},
        {R"({"rows":[{"tag":4294967296}]})",
         "rows[0].tag (line 1, column 17): must be an integer from 0 to "
         "4294967295"},
        {R"({"rows":[{"image":2147483648}]})",
         "rows[0].image (line 1, column 19): must be an integer from "
         "-2147483648 to 2147483647"},
        {R"({"rows":[{"selected":1.0}]})",
         "rows[0].selected (line 1, column 22): must be an integer from "
         "-2147483648 to 2147483647"},
        {R"({"rows":[{"state":"1"}]})",
         "rows[0].state (line 1, column 19): must be an integer from "
         "-2147483648 to 2147483647"},
        {R"({"rows":[{"state":null}]})",
         "rows[0].state (line 1, column 19): must be an integer from "
         "-2147483648 to 2147483647"},
        {R"({"rows":[{"children":[{"tga":1}]}]})",
         "rows[0].children[0].tga (line 1, column 30): unknown key"},
        {R"({"rows":[)", "line 1, column 10: unexpected end of input, expected a value"},
    };
    // Each case starts from a one-row table and must throw with a message that leads with the JSON
    // path and position; a syntax error has only the position. Afterwards the row must still be
    // there, so a failed load must leave the table unchanged.
    for (const auto& c : cases) {
        RecordTable table;
        table.AddRow()->SetValue(0, "before");
        try {
            TableFromJson(c.json, table);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const JsonError& e) {
            EXPECT_STREQ(e.what(), c.error) << c.json;
        }
        ASSERT_EQ(table.Count(), 1) << c.json;
        EXPECT_EQ(table.Row(0)->Value(0), "before") << c.json;
    }
}

TEST(TableJsonTest, RowsNestAtMost64Levels) {
    // nested(n) builds n row levels, each inner row being the only child of the one above;
    // nested(1) is {"rows":[{}]}.
    auto nested = [](int levels) {
        std::string json = R"({"rows":[)";
        for (int i = 1; i < levels; ++i)
            json += R"({"children":[)";
        json += "{}";
        for (int i = 1; i < levels; ++i)
            json += "]}";
        return json + "]}";
    };
    RecordTable table;
    // 64 row levels are 2 + 2 × 63 + 1 = 129 JSON levels, and 65 row levels are 131. Both are far
    // under the reader's 512, so the failure comes from the row limit.
    TableFromJson(nested(64), table);
    EXPECT_EQ(table.Count(), 1);
    try {
        // The same table is reused, and only the error message is checked here.
        TableFromJson(nested(65), table);
        FAIL();
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("rows may nest at most 64 levels deep"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace vantle
