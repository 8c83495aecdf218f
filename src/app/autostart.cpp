/*
 * Turns login autostart on and off through a desktop entry file in the autostart folder under the
 * user's config home; the entry's existence alone counts as enabled. Enabling writes the entry to
 * a temporary file and renames it over the real path.
 */
#include "app/autostart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "app/data_folder.h"

namespace vantle {
namespace {

std::string ConfigHome() {
    // Only an absolute XDG_CONFIG_HOME is used; without a usable HOME the fallback is
    // /tmp/.config.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    return JoinPath(home != nullptr && *home != '\0' ? home : "/tmp", ".config");
}

// Desktop entry Exec values quote arguments that hold blanks or reserved characters.
std::string ExecQuoted(const std::string& path) {
    // A path such as /opt/my app/vantle is wrapped in double quotes, and inside them only double
    // quote, backtick, dollar and backslash get a backslash in front.
    if (path.find_first_of(" \t\"'\\$`") == std::string::npos) {
        return path;
    }
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

std::string AutostartEntryPath() {
    return JoinPath(JoinPath(ConfigHome(), "autostart"), "vantle.desktop");
}

bool AutostartEntryExists() {
    return FileExists(AutostartEntryPath());
}

void SetAutostart(bool enabled, const std::string& programPath) {
    const std::string path = AutostartEntryPath();
    if (!enabled) {
        // An entry that is already absent counts as disabled, not as an error.
        if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
            throw std::runtime_error("Cannot delete file " + path);
        }
        return;
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    // Results are ignored, so folders that already exist pass; a folder that cannot be made shows
    // up as a write failure below.
    mkdir(ConfigHome().c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Vantle\n"
               "Comment=Reminders, mail check and notes in the tray\n"
               "Exec="
            << ExecQuoted(programPath)
            << "\n"
               "Icon=vantle\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n";
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            throw std::runtime_error("Cannot create file " + path);
        }
    }
    // Renaming within one folder replaces the entry in one step, so the autostart folder never
    // holds a half-written vantle.desktop.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        throw std::runtime_error("Cannot create file " + path);
    }
}

}  // namespace vantle
