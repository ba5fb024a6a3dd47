#pragma once
// Builds SQLite database files for tests: a script of our own SQL run on a new file.

#include <filesystem>
#include <string>

namespace trov::test {

// Creates (or replaces) the database file and runs the script on it; false with a message on error.
bool CreateSqliteDatabase(const std::filesystem::path& file, const std::string& script, std::string* error = nullptr);

// A fresh folder under the system's temporary folder, removed with its content at the end.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace trov::test
