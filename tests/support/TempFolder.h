#pragma once
// A fresh folder under the system's temporary folder, removed with its content at the end of scope.

#include <string>
#include <string_view>

namespace trov::test {

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + name.
    std::string operator/(std::string_view name) const;

    // Writes or reads a whole file given by its name inside the folder.
    void WriteFile(std::string_view name, std::string_view bytes) const;
    std::string ReadFile(std::string_view name) const;
    bool Exists(std::string_view name) const;

private:
    std::string m_path;
};

} // namespace trov::test
