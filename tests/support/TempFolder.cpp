/*
 * Gives a test a folder that lives for one scope. The constructor makes a uniquely named folder
 * with mkdtemp. The members build paths inside it and read or write whole files there. The
 * destructor gives the owner full permissions throughout the tree before removing it. A folder
 * that cannot be created, or a file that cannot be written, throws std::runtime_error; failures to
 * read, test or clean up are swallowed.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace trov::test {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "trov-test-XXXXXX").string();
    // mkdtemp replaces the trailing six X characters in place, so afterwards pattern holds the
    // created folder's path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Tests may leave files read-only; give the owner write access back so removal succeeds.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    // Errors are ignored so the destructor never throws; a folder that cannot be removed is left
    // behind.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::operator/(std::string_view name) const
{
    return m_path + "/" + std::string(name);
}

void TempFolder::WriteFile(std::string_view name, std::string_view bytes) const
{
    // trunc drops any earlier content. The single check after the write catches both a failed open
    // and a short write.
    std::ofstream out(*this / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write a test file");
}

std::string TempFolder::ReadFile(std::string_view name) const
{
    std::ifstream in(*this / name, std::ios::binary);
    // A missing file reads as an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempFolder::Exists(std::string_view name) const
{
    std::error_code ignored;
    return std::filesystem::exists(*this / name, ignored);
}

} // namespace trov::test
