#pragma once

// The mail account table: rows of ten text columns, kept in accounts.dat with the password column
// enciphered. In memory every password is plain.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table/record_table.h"

namespace vantle {

namespace account {

// Columns of an account row.
inline constexpr int kAccount = 0;  // description chosen by the user
inline constexpr int kServer = 1;   // POP3 host name
inline constexpr int kUsername = 2;
inline constexpr int kPassword = 3;      // plain in memory, enciphered in the file
inline constexpr int kPort = 4;          // decimal text as typed
inline constexpr int kActive = 5;        // "True" or "False"
inline constexpr int kColumnCount = 10;  // 6..9 are spare

inline constexpr std::string_view kTrue = "True";
inline constexpr std::string_view kFalse = "False";
inline constexpr std::string_view kWizardPort = "110";
inline constexpr std::string_view kSpareCell = " ";  // what the wizard puts in each spare column

// Field limits of the account dialogs, in characters.
inline constexpr std::size_t kMaxDescription = 100;
inline constexpr std::size_t kMaxServer = 100;
inline constexpr std::size_t kMaxUsername = 50;
inline constexpr std::size_t kMaxPassword = 50;
inline constexpr std::size_t kMaxPort = 5;

}  // namespace account

inline constexpr std::string_view kAccountFileName = "accounts.dat";
inline constexpr std::string_view kAccountPassPhrase = "q7kUra m2tevNo d41xiPU";

// Captions of the ten columns ("Account", "Server", "Username", "Password", "Port", "Active", and
// four empty ones).
std::vector<TableColumn> AccountColumns();

// dataFolder + "/accounts.dat".
std::string AccountFile(const std::string& dataFolder);

// Enciphers or deciphers one password: the same routine does both, and the result has as many
// bytes as the text. Every password starts the key stream afresh.
std::string TransformPassword(std::string_view text);

// When accounts.dat exists in dataFolder: replaces the table's rows with the file's and deciphers
// every password. A missing file leaves the table as it was. A damaged file raises the table
// file's error; the rows read before the damage stay, with their passwords deciphered.
void LoadAccounts(RecordTable& tlAccounts, const std::string& dataFolder);
// The main window's account table: loaded the same way.
inline void LoadAccs(RecordTable& tlAccs, const std::string& dataFolder) {
    LoadAccounts(tlAccs, dataFolder);
}

// Writes the table to dataFolder/accounts.dat with every password enciphered; the table itself
// keeps its plain passwords. The save is atomic; a new file is created with mode 0600. A cell
// keeps at most 255 bytes, so a longer password comes back as its first 255 bytes.
void SaveAccounts(const RecordTable& tlAccounts, const std::string& dataFolder);

// The five texts and the flag the account dialogs edit.
struct AccountFields {
    std::string description;
    std::string server;
    std::string username;
    std::string password;
    std::string port;
    bool active = true;
};

// The account wizard's new row, appended last: the four texts, port "110", "True", and a single
// space in each spare column.
RecordRow* AppendNewAccount(RecordTable& table, std::string_view description, std::string_view server,
                            std::string_view username, std::string_view password);

// What the edit dialog shows for a row: columns 0..4 as they are; the flag is checked unless
// column 5 is exactly "False".
AccountFields ReadAccountFields(const RecordRow& row);

// The edit dialog's OK: writes columns 0..4 and "True"/"False" into column 5 of row rowIndex;
// the spare columns stay as they are. Throws std::out_of_range when there is no such row.
void WriteAccountFields(RecordTable& table, int32_t rowIndex, const AccountFields& fields);

// The field of an account dialog that a blank check stopped at, with the message to show.
enum class AccountField { Description, Server, Username, Password, Port };
struct BlankField {
    AccountField field;
    std::string_view message;
};

// The account wizard's checks: the first page's description, then the second page's three fields.
// Each gives the first blank (empty) field; a text of spaces is not blank.
std::optional<BlankField> FirstBlankOnWizardStep1(std::string_view description);
std::optional<BlankField> FirstBlankOnWizardStep2(std::string_view server, std::string_view username,
                                                  std::string_view password);
// The edit dialog's check of its five fields, in order.
std::optional<BlankField> FirstBlankInEditor(const AccountFields& fields);

}  // namespace vantle
