/*
 * Shared endings for listing commands. ListingField blanks control bytes in one field so that a
 * row stays on one tab-separated line. FinishListing flushes the output and reports a write
 * failure before any load error.
 */
#include "cli/output.h"

#include <ostream>

#include "cli/commands.h"

namespace vantle {

std::string ListingField(std::string text, bool keepEscape) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // DEL (0x7F) is blanked too; ESC (0x1B) survives only with keepEscape.
        if ((byte < 0x20 && !(keepEscape && byte == 0x1B)) || byte == 0x7F) {
            c = ' ';
        }
    }
    return text;
}

int FinishListing(std::ostream& out, std::ostream& err, const std::string& loadError) {
    out.flush();
    if (!out) {
        err << "vantlectl: cannot write to standard output\n";
        return kExitFailure;
    }
    if (!loadError.empty()) {
        err << "vantlectl: " << loadError << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace vantle
