/*
 * Finds the folders the program reads and writes: the executable's folder from /proc/self/exe, a
 * per-user data folder under XDG_DATA_HOME or the home folder, and the data folder chosen between
 * them. Paths are joined as plain strings, and the alert sound is the first existing regular file
 * among three candidates.
 */
#include "app/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace vantle {
namespace {

// Tries a non-empty HOME first, then the current user's password entry, then /tmp.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return "/tmp";
}

void MakeFolders(const std::string& path) {
    // Creates each prefix that ends just before a slash, then the whole path, so "/a/b" makes "/a"
    // and then "/a/b". Starting at 1 skips the root, and a folder that already exists is not an
    // error.
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            const std::string part = path.substr(0, pos);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                return;  // the caller's file operation reports the failure with the path
            }
        }
    }
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    // A folder that already ends in a slash gets no second one: "/x/" and "n" give "/x/n".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string AlertSoundFile(const std::string& dataFolder, const std::string& programFolder) {
    for (const std::string& candidate :
         {JoinPath(dataFolder, "alert.wav"), JoinPath(programFolder, "alert.wav"),
          JoinPath(programFolder, "../share/vantle/alert.wav")}) {
        if (FileExists(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::string UserDataFolder() {
    std::string base;
    // Only an absolute XDG_DATA_HOME counts; an empty or relative value falls back to
    // ~/.local/share.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        base = JoinPath(HomeFolder(), ".local/share");
    }
    std::string folder = JoinPath(base, "Vantle");
    MakeFolders(folder);
    return folder;
}

std::string DataFolder(const std::string& programFolder) {
    struct stat st {};
    const bool installed =
        stat(JoinPath(programFolder, "../share/vantle").c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    // The program folder is used only when it is known, writable and has no share/vantle beside
    // it.
    if (!programFolder.empty() && !installed && access(programFolder.c_str(), W_OK) == 0) {
        return programFolder;
    }
    return UserDataFolder();
}

std::string ProgramFolder() {
    std::string buffer(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) {
        return {};
    }
    buffer.resize(static_cast<std::size_t>(n));
    const auto slash = buffer.rfind('/');
    // For a path such as "/vantle" the slash is at 0, so the folder is "/" rather than empty.
    return slash == 0 ? std::string("/") : buffer.substr(0, slash);
}

}  // namespace vantle
