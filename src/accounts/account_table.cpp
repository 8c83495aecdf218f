/*
 * Loads, saves and edits the mail account table, keeping every password plain in memory and
 * enciphered only in accounts.dat. LoadAccounts reads the file into the caller's table between
 * BeginUpdate and EndUpdate, then runs TransformPassword over each row's password column.
 * SaveAccounts does the reverse on a separate table, so the caller's rows are never touched.
 * TransformPassword builds a fresh stream cipher context for each password from a key derived from
 * a fixed phrase, so the same call both enciphers and deciphers. The remaining functions map rows
 * to and from the dialogs' fields and find the first blank field in a fixed order.
 */
#include "accounts/account_table.h"

#include <stdexcept>

#include "accounts/lb_cipher.h"
#include "app/data_folder.h"

namespace vantle {

std::vector<TableColumn> AccountColumns() {
    std::vector<TableColumn> columns;
    // Ten captions, six named and four empty, so the column count matches account::kColumnCount.
    for (const char* caption :
         {"Account", "Server", "Username", "Password", "Port", "Active", "", "", "", ""})
        columns.push_back({caption, true});
    return columns;
}

std::string AccountFile(const std::string& dataFolder) {
    return JoinPath(dataFolder, std::string(kAccountFileName));
}

// The key and context are rebuilt on each call, so a password's keystream never depends on the
// rows before it. Since the bytes are XORed with the keystream,
// TransformPassword(TransformPassword(x)) gives back x, and the result is exactly as long as the
// input.
std::string TransformPassword(std::string_view text) {
    const CipherKey key = DeriveKey(kAccountPassPhrase);
    StreamCipherContext context;
    StreamCipherInit(key.data(), key.size(), context);
    std::string result(text);
    StreamCipherApply(context, result.data(), result.size());
    return result;
}

namespace {

// Writes through table.SetValue instead of the row, so the change goes through the table's own
// update path.
void TransformAllPasswords(RecordTable& table) {
    for (int32_t i = 0; i < table.Count(); ++i) {
        RecordRow* row = table.Row(i);
        table.SetValue(row, account::kPassword, TransformPassword(row->Value(account::kPassword)));
    }
}

}  // namespace

void LoadAccounts(RecordTable& tlAccounts, const std::string& dataFolder) {
    const std::string path = AccountFile(dataFolder);
    if (!FileExists(path))
        return;
    // BeginUpdate is paired with EndUpdate on both the success path and the exception path below;
    // leaving one out would leave the table in its update state.
    tlAccounts.BeginUpdate();
    try {
        tlAccounts.LoadFromFile(path);
    } catch (...) {
        // The rows already read must not keep enciphered passwords: a later save would encipher
        // them twice and leave them plain in the file.
        TransformAllPasswords(tlAccounts);
        tlAccounts.EndUpdate();
        throw;
    }
    // Runs only after a complete load; the file holds enciphered text, so until this point the
    // rows are not usable.
    TransformAllPasswords(tlAccounts);
    tlAccounts.EndUpdate();
}

void SaveAccounts(const RecordTable& tlAccounts, const std::string& dataFolder) {
    // Enciphering a copy leaves the caller's passwords plain even when the write fails.
    RecordTable enciphered;
    for (int32_t i = 0; i < tlAccounts.Count(); ++i)
        *enciphered.AddRow() = *tlAccounts.Row(i);
    TransformAllPasswords(enciphered);
    // Only the enciphered table reaches disk, and it is saved with mode 0600.
    enciphered.SaveToFile(AccountFile(dataFolder), 0600);
}

RecordRow* AppendNewAccount(RecordTable& table, std::string_view description, std::string_view server,
                            std::string_view username, std::string_view password) {
    RecordRow* row = table.AddRow();
    table.SetValue(row, account::kAccount, description);
    table.SetValue(row, account::kServer, server);
    table.SetValue(row, account::kUsername, username);
    table.SetValue(row, account::kPassword, password);
    table.SetValue(row, account::kPort, account::kWizardPort);
    table.SetValue(row, account::kActive, account::kTrue);
    // Fills the spare columns 6..9, so a new row has all ten cells set.
    for (int c = account::kActive + 1; c < account::kColumnCount; ++c)
        table.SetValue(row, c, account::kSpareCell);
    return row;
}

AccountFields ReadAccountFields(const RecordRow& row) {
    // Active is false only for the exact text "False"; for example "false", "" or "True" all give
    // true.
    return {row.Value(account::kAccount),  row.Value(account::kServer),
            row.Value(account::kUsername), row.Value(account::kPassword),
            row.Value(account::kPort),     row.Value(account::kActive) != account::kFalse};
}

void WriteAccountFields(RecordTable& table, int32_t rowIndex, const AccountFields& fields) {
    RecordRow* row = table.Row(rowIndex);
    // Row returns nullptr for an index with no row, and that case is turned into an exception
    // before any cell is written.
    if (row == nullptr)
        throw std::out_of_range("No account at row " + std::to_string(rowIndex));
    table.SetValue(row, account::kAccount, fields.description);
    table.SetValue(row, account::kServer, fields.server);
    table.SetValue(row, account::kUsername, fields.username);
    table.SetValue(row, account::kPassword, fields.password);
    table.SetValue(row, account::kPort, fields.port);
    table.SetValue(row, account::kActive, fields.active ? account::kTrue : account::kFalse);
}

std::optional<BlankField> FirstBlankOnWizardStep1(std::string_view description) {
    if (description.empty())
        return BlankField{AccountField::Description, "Description field can't be blank!"};
    return std::nullopt;
}

// The checks run in the order the page shows the fields, so the first empty field is the one that
// gets focus.
std::optional<BlankField> FirstBlankOnWizardStep2(std::string_view server, std::string_view username,
                                                  std::string_view password) {
    if (server.empty())
        return BlankField{AccountField::Server, "Incoming server field can't be blank"};
    if (username.empty())
        return BlankField{AccountField::Username, "Username file can't be blank!"};
    if (password.empty())
        return BlankField{AccountField::Password, "Password field can't be blank"};
    return std::nullopt;
}

// Same order as the dialog: description, server, username, password, port. A field that holds only
// spaces passes.
std::optional<BlankField> FirstBlankInEditor(const AccountFields& fields) {
    if (fields.description.empty())
        return BlankField{AccountField::Description, "Description field can't be blank!"};
    if (fields.server.empty())
        return BlankField{AccountField::Server, "Incoming server field can't be blank!"};
    if (fields.username.empty())
        return BlankField{AccountField::Username, "Username field can't be blank!"};
    if (fields.password.empty())
        return BlankField{AccountField::Password, "Password field can't be blank!"};
    if (fields.port.empty())
        return BlankField{AccountField::Port, "Server port field can't be blank!"};
    return std::nullopt;
}

}  // namespace vantle
