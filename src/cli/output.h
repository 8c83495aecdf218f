#pragma once

#include <iosfwd>
#include <string>

namespace vantle {

// A field of a tab-separated listing on one line: control bytes (a tab, CR LF) become blanks.
// keepEscape leaves ESC alone, which ISO-2022-JP mail subjects cannot be read without.
std::string ListingField(std::string text, bool keepEscape = false);

// Ends a listing: kExitFailure when standard output could not be written or when the file being
// listed was damaged (loadError, reported after the rows read before the damage), else kExitOk.
int FinishListing(std::ostream& out, std::ostream& err, const std::string& loadError);

}  // namespace vantle
