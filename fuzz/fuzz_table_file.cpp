// Damaged table files: loading any bytes must end in the table's own errors, never a crash, a
// hang or an allocation sized by a number read from the file.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "table/record_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        std::string pattern = "/tmp/vantle-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern.data())) + "/table.dat";
    }();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    vantle::RecordTable table;
    try {
        table.LoadFromFile(path);
    } catch (const std::runtime_error&) {
        // "Stream read error" and friends: the expected answer to damaged bytes
    }
    return 0;
}
