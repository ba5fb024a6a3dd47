/*
 * Runs poppler's pdftoppm and pdftotext on a PDF in a forked child and reads their output back
 * from a per-call scratch folder under the system temp directory, which is removed afterwards.
 * Rendered pages come back as 8-bit binary PGM files read into GreyPage. The text layer comes back
 * as plain text, or as -bbox HTML whose word elements are parsed with a regular expression. A tool
 * that is missing or fails leaves the result empty.
 */
#include "tests/support/PdfPages.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace trov::test {

namespace {

// Runs a poppler tool with its arguments, waiting for it; true when it ended with status 0.
bool RunTool(std::vector<std::string> arguments)
{
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // execvp searches PATH, so a missing tool exits 127 and the caller sees a failure.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::filesystem::path ScratchFolder(const char* tool)
{
    // Named by tool, process id and a random number, so that concurrent programs and repeated
    // calls use different folders.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   (std::string("trov-") + tool + "-" + std::to_string(getpid()) + "-" +
                                    std::to_string(rand()));
    std::filesystem::create_directories(folder);
    return folder;
}

bool ReadPgm(const std::string& path, GreyPage& page)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    // Consumes the single whitespace byte after the header, so the pixel data is read from its
    // first byte.
    in.get();
    // Only 8-bit grey P5 is accepted, the format pdftoppm -gray writes.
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
    // An empty rectangle gives 0 rather than dividing by zero.
    return count ? sum / count : 0;
}

std::vector<GreyPage> RenderPdfPages(const std::string& pdfPath, int dpi)
{
    std::filesystem::path folder = ScratchFolder("pdfpages");
    std::string prefix = (folder / "page").string();
    std::vector<GreyPage> pages;
    if (RunTool({"pdftoppm", "-gray", "-r", std::to_string(dpi), pdfPath, prefix})) {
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
    // Removed whether or not the tool succeeded.
    std::filesystem::remove_all(folder);
    return pages;
}

std::string PdfTextLayer(const std::string& pdfPath)
{
    std::filesystem::path folder = ScratchFolder("pdftext");
    const std::string textFile = (folder / "text.txt").string();
    std::string text;
    if (RunTool({"pdftotext", "-layout", pdfPath, textFile})) {
        std::ifstream in(textFile, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(folder);
    return text;
}

std::vector<PdfWord> PdfWords(const std::string& pdfPath)
{
    std::filesystem::path folder = ScratchFolder("pdfwords");
    const std::string htmlFile = (folder / "words.html").string();
    std::vector<PdfWord> words;
    if (RunTool({"pdftotext", "-bbox", pdfPath, htmlFile})) {
        std::ifstream in(htmlFile, std::ios::binary);
        const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>
        const std::regex word(R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
        // Words whose attributes are not in this exact order are skipped silently.
        for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
            const std::smatch& m = *it;
            // Groups 1 to 4 are xMin, yMin, xMax and yMax, mapped to left, top, right and bottom;
            // group 5 is the word text.
            words.push_back({m[5].str(), std::stod(m[1].str()), std::stod(m[2].str()), std::stod(m[3].str()),
                             std::stod(m[4].str())});
        }
    }
    std::filesystem::remove_all(folder);
    return words;
}

}  // namespace trov::test
