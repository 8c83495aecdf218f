/*
 * Test fixture that runs a private mail server for as long as a DovecotServer object lives. The
 * constructor runs scripts/start-dovecot on a fresh TempDir and reads the port the script prints.
 * The destructor runs the same script with --stop on that folder. Passing the test's process id
 * with --watch lets the script stop the server if the process dies without the destructor running.
 * The static helpers read the fixture mailboxes and users file from the source tree without
 * touching the running server.
 */
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vantle::testing {

// A private Dovecot on 127.0.0.1 with the mailboxes of tests/data/mail/mailboxes, started by
// scripts/start-dovecot and stopped when this object goes, or when the test process dies.
class DovecotServer {
public:
    DovecotServer() {
        const std::string command =
            Script() + " '" + m_dir.Path() + "' --watch " + std::to_string(getpid()) + " 2>&1";
        FILE* out = ::popen(command.c_str(), "r");
        if (out == nullptr) {
            throw std::runtime_error("cannot run " + Script());
        }
        std::string output;
        char buffer[512];
        // Reads everything the script prints, errors included through 2>&1, until it ends; pclose
        // then gives its exit status.
        while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
            output += buffer;
        }
        const int status = ::pclose(out);
        // The destructor does not run when a constructor throws, so Stop is called here before the
        // exception leaves.
        if (status != 0 || output.empty()) {
            Stop();
            throw std::runtime_error("start-dovecot failed:\n" + output);
        }
        // stoi skips leading whitespace and takes the leading integer, so the script must print
        // the port first. Text after the number is ignored, and output that does not start with a
        // number throws.
        m_port = std::stoi(output);
    }
    ~DovecotServer() { Stop(); }
    DovecotServer(const DovecotServer&) = delete;
    DovecotServer& operator=(const DovecotServer&) = delete;

    int Port() const { return m_port; }
    std::string MailDir(const std::string& user) const { return m_dir.Path() + "/mail/" + user; }

    static std::string Fixtures() { return VANTLE_SOURCE_DIR "/tests/data/mail/mailboxes"; }

    // The fixture messages of a user, in the order the server numbers them.
    static std::vector<std::string> FixtureMessages(const std::string& user) {
        std::vector<std::string> files;
        const std::filesystem::path folder = Fixtures() + "/" + user;
        if (std::filesystem::is_directory(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                files.push_back(entry.path().string());
            }
        }
        // Sorting the full paths orders the messages by file name, since all of them share one
        // folder. A missing folder gives an empty list.
        std::sort(files.begin(), files.end());
        std::vector<std::string> messages;
        for (const std::string& file : files) {
            messages.push_back(TempDir::Read(file));
        }
        return messages;
    }

    // user:password pairs of the fixture mailboxes.
    static std::vector<std::pair<std::string, std::string>> Users() {
        std::vector<std::pair<std::string, std::string>> users;
        std::ifstream in(Fixtures() + "/users");
        std::string line;
        while (std::getline(in, line)) {
            // Empty lines and lines starting with # are skipped. The rest are split at the first
            // colon, so a password may hold colons. A line with no colon gives the whole line for
            // both parts, because npos + 1 wraps to 0.
            if (line.empty() || line[0] == '#') {
                continue;
            }
            const std::size_t colon = line.find(':');
            users.emplace_back(line.substr(0, colon), line.substr(colon + 1));
        }
        return users;
    }

private:
    static std::string Script() { return VANTLE_SOURCE_DIR "/scripts/start-dovecot"; }

    void Stop() {
        const std::string command = Script() + " --stop '" + m_dir.Path() + "' >/dev/null 2>&1";
        // A failed stop is only printed. Stop also runs from the destructor, which is noexcept by
        // default, so an exception there would end the process.
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "start-dovecot --stop failed\n");
        }
    }

    TempDir m_dir;
    int m_port = 0;
};

}  // namespace vantle::testing
