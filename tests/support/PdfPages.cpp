#include "tests/support/PdfPages.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace trov::test {

namespace {

bool ReadPgm(const std::string& path, GreyPage& page)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    in.get();
    if (magic != "P5" || page.width <= 0 || page.height <= 0 || maxValue != 255)
        return false;
    page.pixels.resize(static_cast<size_t>(page.width) * page.height);
    in.read(reinterpret_cast<char*>(page.pixels.data()), static_cast<std::streamsize>(page.pixels.size()));
    return static_cast<bool>(in);
}

}  // namespace

double GreyPage::Mean(int left, int top, int right, int bottom) const
{
    double sum = 0;
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x, ++count)
            sum += At(x, y);
    return count ? sum / count : 0;
}

std::vector<GreyPage> RenderPdfPages(const std::string& pdfPath, int dpi)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("trov-pdfpages-" + std::to_string(getpid()) + "-" + std::to_string(rand()));
    std::filesystem::create_directories(folder);
    std::string prefix = (folder / "page").string();
    pid_t child = fork();
    if (child == 0) {
        std::string resolution = std::to_string(dpi);
        execlp("pdftoppm", "pdftoppm", "-gray", "-r", resolution.c_str(), pdfPath.c_str(), prefix.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<GreyPage> pages;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());  // page-1.pgm, page-2.pgm, ... (one digit: few pages)
        for (const std::string& file : files) {
            GreyPage page;
            if (ReadPgm(file, page))
                pages.push_back(std::move(page));
        }
    }
    std::filesystem::remove_all(folder);
    return pages;
}

}  // namespace trov::test
