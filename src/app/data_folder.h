#pragma once

#include <string>

namespace vantle {

// Where reminder.dat, accounts.dat, notes.dat and the user's alert.wav live: the program's own
// folder when it is writable and the program is not an installed one (an installed program has
// share/vantle beside its bin folder), otherwise $XDG_DATA_HOME/Vantle (default
// ~/.local/share/Vantle), created on demand. Never ends in a separator.
std::string DataFolder(const std::string& programFolder);

// The per-user fallback folder, created on demand.
std::string UserDataFolder();

// The folder of the running executable (from /proc/self/exe).
std::string ProgramFolder();

// folder + "/" + name.
std::string JoinPath(const std::string& folder, const std::string& name);

bool FileExists(const std::string& path);

// The alert sound: the user's alert.wav in the data folder, else the one shipped beside the
// program, else the installed copy under share/vantle. Empty when there is none.
std::string AlertSoundFile(const std::string& dataFolder, const std::string& programFolder);

}  // namespace vantle
