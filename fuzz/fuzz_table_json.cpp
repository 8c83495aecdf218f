// `vantlectl write` input: any text must end in a clear error or a table, never a crash.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "cli/table_json.h"
#include "table/record_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vantle::RecordTable table;
    try {
        vantle::TableFromJson(std::string_view(reinterpret_cast<const char*>(data), size), table);
    } catch (const std::runtime_error&) {
        // malformed JSON is reported to the user
    }
    return 0;
}
