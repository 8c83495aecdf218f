#pragma once

#include <string>

namespace vantle {

// The user's XDG autostart entry that starts Vantle at login:
// $XDG_CONFIG_HOME/autostart/vantle.desktop (default ~/.config/autostart).
std::string AutostartEntryPath();

bool AutostartEntryExists();

// Writes the entry (atomically) so that it starts the given program file, or removes it.
// Failures raise an error naming the file.
void SetAutostart(bool enabled, const std::string& programPath);

}  // namespace vantle
