#pragma once
// Stand-ins for the desktop's tools (xdg-open, xdg-mime, xdg-email) placed first in PATH: each
// appends one line per call to a log, its arguments separated by '|', so a test reads exactly the
// argv it was given. xdg-mime answers a fixed file type and default handler.

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

class RecordingLauncher {
public:
    explicit RecordingLauncher(const char* defaultHandler = "viewer.desktop")
        : m_path("PATH", (m_folder.Path() + "/bin:/usr/bin:/bin").c_str())
    {
        mkdir((m_folder / "bin").c_str(), 0755);
        for (const char* tool : {"xdg-open", "xdg-email"})
            Install(tool, std::string("line=") + tool + "; for a in \"$@\"; do line=\"$line|$a\"; done; "
                          "printf '%s\\n' \"$line\"");
        InstallPlain("xdg-mime", std::string("if [ \"$2\" = filetype ]; then echo application/x-test; "
                                        "elif [ \"$2\" = default ]; then echo '") +
                                defaultHandler + "'; fi");
    }

    std::string Folder() const { return m_folder.Path(); }
    std::string Bin(const char* tool) const { return m_folder.Path() + "/bin/" + tool; }

    // The logged calls; waits up to five seconds for count of them (detached launches come late).
    std::vector<std::string> Calls(size_t count = 0) const
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            std::vector<std::string> lines;
            std::ifstream in(m_folder / "calls.log");
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            if (lines.size() >= count || std::chrono::steady_clock::now() > end)
                return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // A tool whose output goes to the log; a call writes its line at once, so launches running at
    // the same time never mix their lines.
    void Install(const char* tool, const std::string& body) const
    {
        InstallPlain(tool, "{ " + body + "; } >> '" + m_folder.Path() + "/calls.log'");
    }
    void InstallPlain(const char* tool, const std::string& body) const
    {
        std::string path = Bin(tool);
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0755);
    }

private:
    trov::test::TempFolder m_folder;
    trov::test::ScopedEnv m_path;
};
