/*
 * Tests the account table's password transform, the account file's save and load, and the helpers
 * that map rows to dialog fields and check them for blanks. The fixture builds four rows in
 * memory; the file tests save them, then read them back three ways: through the account loader,
 * through a second loader, and through the plain table loader that leaves passwords enciphered.
 * The transform is its own inverse, so one function serves both for saving and for loading. Other
 * tests cover file modes under a permissive umask, a missing file, a truncated file, short rows
 * and passwords over 255 bytes.
 */
#include "accounts/account_table.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "table/table_bytes.h"
#include "table/table_file.h"

namespace vantle {
namespace {

using testing::TableBytes;
using testing::TempDir;

// Builds a 256-byte string whose byte b holds the value b, so tests can put every possible byte
// into a password.
std::string AllBytes() {
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[static_cast<std::size_t>(b)] = static_cast<char>(b);
    return all;
}

// Copies the cells of a row; Row is dereferenced directly, so callers must only ask for rows that
// exist.
std::vector<std::string> Cells(const RecordTable& table, int32_t row) {
    return table.Row(row)->cells;
}

// Masks with 07777 to keep the permission, setuid, setgid and sticky bits and drop the file-type
// bits, so results compare directly with 0600. A failed stat is reported with the path, and the
// zeroed struct then yields 0.
mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Sets the process umask for the guard's lifetime and restores the earlier one on destruction;
// umask returns the previous mask, which the initializer keeps.
class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskGuard() { ::umask(m_old); }

private:
    mode_t m_old;
};

TEST(TransformPassword, KnownTextsMatchTheStoredForm) {
    // The expected bytes are the stored form the account file holds for these texts; an empty
    // password stays empty.
    EXPECT_EQ(TransformPassword("secret"), "\xE8\xC9\xD6\x44\xF6\xCF");
    EXPECT_EQ(TransformPassword(""), "");
    // Every password starts the key stream afresh: equal passwords, equal texts, shared prefixes.
    EXPECT_EQ(TransformPassword("pw"), "\xEB\xDB");
    // Equal prefixes show the transform works byte by byte, so the first three bytes of "secret"
    // match "sec" on its own.
    EXPECT_EQ(TransformPassword("secret").substr(0, 3), TransformPassword("sec"));
}

// Covers lengths 0 to 256 inclusive, so both the empty text and a full 256-byte text are checked.
TEST(TransformPassword, IsItsOwnInverseForEveryByteAndLength) {
    const std::string all = AllBytes();
    for (std::size_t length = 0; length <= 256; ++length) {
        // Rotating the bytes puts every value at every position over the lengths.
        std::string password(length, '\0');
        for (std::size_t i = 0; i < length; ++i)
            password[i] = all[(i + length) % 256];
        const std::string enciphered = TransformPassword(password);
        ASSERT_EQ(enciphered.size(), length);
        // A changed text is required only above 4 bytes; shorter texts are checked just for their
        // size and the round trip.
        if (length > 4) {
            EXPECT_NE(enciphered, password);
        }
        // Applying the transform a second time must give back the password exactly, for every
        // length.
        ASSERT_EQ(TransformPassword(enciphered), password) << "length " << length;
    }
}

// Builds four rows: a plain password, an empty one, 255 bytes holding the values 0 to 254, and a
// second account with the same "secret" password. Row 1 is then rewritten.
class AccountFileTest : public ::testing::Test {
protected:
    AccountFileTest() {
        AppendNewAccount(table, "Home", "pop.example.com", "me", "secret");
        AppendNewAccount(table, "Work", "mail.example.org", "j.doe", "");
        AppendNewAccount(table, "Bytes", "10.0.0.1", "x", AllBytes().substr(0, 255));
        AppendNewAccount(table, "Same", "pop.example.com", "you", "secret");
        // Gives row 1 port 995 and marks it inactive, so not every row carries the new-account
        // defaults of "110" and "True".
        WriteAccountFields(table, 1, {"Work", "mail.example.org", "j.doe", "", "995", false});
    }

    std::string Path() const { return AccountFile(dir.Path()); }

    TempDir dir;
    // Built with AccountColumns, so its columns match the ones the account file saves.
    RecordTable table{AccountColumns()};
};

TEST_F(AccountFileTest, SaveThenLoadKeepsEveryCellAndThePlainTableStaysPlain) {
    SaveAccounts(table, dir.Path());
    EXPECT_EQ(table.Row(0)->Value(account::kPassword), "secret");  // saving enciphers a copy

    // The row added here must be replaced by the load, not kept; that is why the count after
    // loading is 4 rather than 5.
    RecordTable loaded;
    AppendNewAccount(loaded, "replaced", "by", "the", "file");
    LoadAccounts(loaded, dir.Path());
    ASSERT_EQ(loaded.Count(), 4);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Cells(loaded, i), Cells(table, i)) << "row " << i;
    EXPECT_EQ(loaded.Row(1)->Value(account::kPassword), "");

    RecordTable main;
    // LoadAccs into a fresh table must also yield the plain 255-byte password, with no byte
    // changed.
    LoadAccs(main, dir.Path());
    EXPECT_EQ(main.Row(2)->Value(account::kPassword), AllBytes().substr(0, 255));
}

TEST_F(AccountFileTest, TheFileHoldsEncipheredPasswordsAndTheOtherCellsAsTheyAre) {
    SaveAccounts(table, dir.Path());
    const std::string bytes = TempDir::Read(Path());
    // The first row, byte for byte as the table file format lays it out.
    const std::string firstRow = TableBytes()
                                     .Int(4)
                                     .Header(0, -1, -1, 0, 0, 10)
                                     .Cell("Home")
                                     .Cell("pop.example.com")
                                     .Cell("me")
                                     .Cell("\xE8\xC9\xD6\x44\xF6\xCF")
                                     .Cell("110")
                                     .Cell("True")
                                     .Cell(" ")
                                     .Cell(" ")
                                     .Cell(" ")
                                     .Cell(" ")
                                     .Str();
    // Only the prefix is compared; the rows after the first are checked cell by cell below.
    EXPECT_EQ(bytes.substr(0, firstRow.size()), firstRow);

    RecordTable raw;
    // The plain table loader does not apply the transform, so its password cells hold the stored,
    // enciphered form.
    raw.LoadFromFile(Path());
    ASSERT_EQ(raw.Count(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        std::vector<std::string> expected = Cells(table, i);
        expected[account::kPassword] = TransformPassword(expected[account::kPassword]);
        EXPECT_EQ(Cells(raw, i), expected) << "row " << i;
    }
    // Rows 0 and 3 both have "secret", and because the key stream starts over for each password,
    // their stored forms are equal.
    EXPECT_EQ(raw.Row(3)->Value(account::kPassword), raw.Row(0)->Value(account::kPassword));
    // The plain text of the password must appear nowhere in the file.
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
}

TEST_F(AccountFileTest, ANewFileIsPrivateAndAnOldFileKeepsItsMode) {
    {
        // Under umask 0 a file created with default permissions would be widely readable; getting
        // 0600 shows the saver sets private permissions itself. The block ends the guard so the
        // umask is restored before the next save.
        const UmaskGuard permissive(0);
        SaveAccounts(table, dir.Path());
    }
    EXPECT_EQ(Mode(Path()), 0600u);
    ASSERT_EQ(::chmod(Path().c_str(), 0640), 0);
    // The second save finds an existing file at 0640 and must leave that mode in place, not reset
    // it to 0600.
    SaveAccounts(table, dir.Path());
    EXPECT_EQ(Mode(Path()), 0640u);
}

TEST_F(AccountFileTest, AMissingFileLeavesTheRowsAsTheyWere) {
    // No file was saved, so loading changes nothing and the passwords stay plain.
    LoadAccounts(table, dir.Path());
    ASSERT_EQ(table.Count(), 4);
    EXPECT_EQ(table.Row(0)->Value(account::kPassword), "secret");
}

TEST_F(AccountFileTest, ADamagedFileKeepsTheRowsReadBeforeWithPlainPasswords) {
    SaveAccounts(table, dir.Path());
    const std::string bytes = TempDir::Read(Path());
    // Cut inside the third row's cells: rows 1 and 2 whole, row 3 with its first cells.
    const std::size_t third = bytes.find(
        "\x05"
        "Bytes");
    ASSERT_NE(third, std::string::npos);
    // Keeps 10 bytes from the match: the 6 of 0x05 plus "Bytes", then 4 bytes into the cell that
    // follows.
    TempDir::Write(Path(), bytes.substr(0, third + 10));

    RecordTable loaded;
    // The inner catch checks the message and rethrows, so EXPECT_THROW still sees an EReadError.
    EXPECT_THROW(
        {
            try {
                LoadAccounts(loaded, dir.Path());
            } catch (const EReadError& e) {
                EXPECT_STREQ(e.what(), "Stream read error");
                throw;
            }
        },
        EReadError);
    // The third row is kept with only its first cells. Row 0's password reads as "secret", which
    // shows that rows read before the error were deciphered.
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.Row(0)->Value(account::kPassword), "secret");
    EXPECT_EQ(loaded.Row(1)->Value(account::kPort), "995");
    EXPECT_EQ(loaded.Row(2)->Value(account::kAccount), "Bytes");
}

TEST_F(AccountFileTest, ShortRowsAndOverLongPasswords) {
    RecordTable odd;
    // This row holds only the account cell, so saving it has to supply the missing password cell.
    odd.SetValue(odd.AddRow(), account::kAccount, "no password cell");
    AppendNewAccount(odd, "long", "s", "u", std::string(300, 'p'));
    SaveAccounts(odd, dir.Path());
    // Loading into the same table replaces its two rows rather than adding to them.
    LoadAccounts(odd, dir.Path());
    ASSERT_EQ(odd.Count(), 2);
    EXPECT_EQ(odd.Row(0)->Value(account::kPassword), "");
    EXPECT_EQ(odd.Row(0)->cells.size(), 4u);  // the password column is written, as an empty text
    // A cell keeps 255 bytes; the key stream restarts per password, so they decipher to its start.
    EXPECT_EQ(odd.Row(1)->Value(account::kPassword), std::string(255, 'p'));
}

TEST(AccountRows, TheWizardsNewRow) {
    RecordTable table(AccountColumns());
    // A description of two spaces is accepted as it is; AppendNewAccount returns the new row,
    // which here is row 0.
    const RecordRow* row = AppendNewAccount(table, "  ", "pop.example.com", "me", "pw");
    EXPECT_EQ(table.RowIndex(row), 0);
    EXPECT_EQ(row->cells, (std::vector<std::string>{"  ", "pop.example.com", "me", "pw", "110", "True", " ",
                                                    " ", " ", " "}));
    EXPECT_EQ(table.Columns()[account::kAccount].caption, "Account");
    EXPECT_EQ(table.Columns().size(), 10u);
}

// Only the exact text "False" clears the active flag: an empty text, lower-case "false" and "yes"
// all count as checked.
TEST(AccountRows, TheEditDialogReadsAndWritesColumnsZeroToFive) {
    RecordTable table;
    AppendNewAccount(table, "d", "s", "u", "p");
    const struct {
        const char* active;
        bool checked;
    } flags[] = {{"True", true}, {"False", false}, {"", true}, {"false", true}, {"yes", true}};
    for (const auto& f : flags) {
        table.SetValue(table.Row(0), account::kActive, f.active);
        EXPECT_EQ(ReadAccountFields(*table.Row(0)).active, f.checked) << '"' << f.active << '"';
    }

    // The port is stored as typed, even when it is not a number. The spare columns keep the single
    // spaces set by AppendNewAccount.
    WriteAccountFields(table, 0, {"D", "S", "U", "P", "abc", false});
    EXPECT_EQ(table.Row(0)->cells,
              (std::vector<std::string>{"D", "S", "U", "P", "abc", "False", " ", " ", " ", " "}));
    const AccountFields back = ReadAccountFields(*table.Row(0));
    EXPECT_EQ(back.description + back.server + back.username + back.password + back.port, "DSUPabc");
    EXPECT_FALSE(back.active);
    WriteAccountFields(table, 0, {"D", "S", "U", "P", "110", true});
    EXPECT_EQ(table.Row(0)->Value(account::kActive), "True");

    // On a one-row table, index 1 and index -1 are both out of range and throw std::out_of_range.
    EXPECT_THROW(WriteAccountFields(table, 1, {}), std::out_of_range);
    EXPECT_THROW(WriteAccountFields(table, -1, {}), std::out_of_range);
}

// The editor checks its fields in this order: description, server, username, password, port. Only
// the first blank is reported, and a single space counts as filled; this is why row 2 reports the
// server while the description is " ".
TEST(AccountRows, BlankChecksStopAtTheFirstEmptyFieldWithEachDialogsMessage) {
    using F = AccountField;
    const struct {
        AccountFields fields;
        std::optional<F> field;
        const char* message;
    } editor[] = {
        {{"", "", "", "", ""}, F::Description, "Description field can't be blank!"},
        {{" ", "", "u", "p", "1"}, F::Server, "Incoming server field can't be blank!"},
        {{" ", " ", "", "", ""}, F::Username, "Username field can't be blank!"},
        {{"d", "s", "u", "", ""}, F::Password, "Password field can't be blank!"},
        {{"d", "s", "u", "p", ""}, F::Port, "Server port field can't be blank!"},
        {{" ", " ", " ", " ", " "}, std::nullopt, ""},
    };
    for (const auto& c : editor) {
        const auto blank = FirstBlankInEditor(c.fields);
        ASSERT_EQ(blank.has_value(), c.field.has_value()) << c.message;
        if (blank) {
            EXPECT_EQ(blank->field, *c.field);
            EXPECT_EQ(blank->message, c.message);
        }
    }

    // Wizard step 1 checks only the description, and spaces pass.
    EXPECT_EQ(FirstBlankOnWizardStep1("")->message, "Description field can't be blank!");
    EXPECT_FALSE(FirstBlankOnWizardStep1("   "));
    // Step 2 checks server, user and password in that order, with message texts that differ from
    // the editor's.
    const struct {
        const char *server, *user, *password;
        std::optional<F> field;
        const char* message;
    } wizard[] = {
        {"", "", "", F::Server, "Incoming server field can't be blank"},
        {"s", "", "", F::Username, "Username file can't be blank!"},
        {"s", "u", "", F::Password, "Password field can't be blank"},
        {" ", " ", " ", std::nullopt, ""},
    };
    for (const auto& c : wizard) {
        const auto blank = FirstBlankOnWizardStep2(c.server, c.user, c.password);
        ASSERT_EQ(blank.has_value(), c.field.has_value()) << c.message;
        if (blank) {
            EXPECT_EQ(blank->field, *c.field);
            EXPECT_EQ(blank->message, c.message);
        }
    }
}

}  // namespace
}  // namespace vantle
