// The user guide made at build time reads as a PDF viewer shows it: one page or more per chapter,
// none blank, its text searchable.

#include "app/ProgramHomeSetup.h"
#include "tests/support/PdfPages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(UserGuide, EveryChapterIsLaidOutOnPagesThatAreNotBlank)
{
    const std::string pdf = std::string(GetBuiltResourcesFolder()) + "/manual/KV-770_1_eng.pdf";
    int chapters = 0;
    std::ifstream guide(std::string(GetResourcesFolder()) + "/manual/UserGuide.txt");
    for (std::string line; std::getline(guide, line);)
        chapters += line.rfind("# ", 0) == 0;
    ASSERT_GT(chapters, 5);

    std::vector<trov::test::GreyPage> pages = trov::test::RenderPdfPages(pdf, 50);
    ASSERT_GE(static_cast<int>(pages.size()), chapters) << pdf;
    for (size_t i = 0; i < pages.size(); ++i) {
        const trov::test::GreyPage& page = pages[i];
        // The upper part of each page holds text; the page number sits at the foot.
        EXPECT_LT(page.Mean(0, 0, page.width, page.height / 4), 250.0) << "page " << i + 1;
        EXPECT_LT(page.Mean(0, page.height * 9 / 10, page.width, page.height), 255.0) << "page " << i + 1;
    }
    std::string text = trov::test::PdfTextLayer(pdf);
    for (const char* words : {"Trov user guide", "TROV_HOME", "Preferences", "Import", "000000_Error.loe"})
        EXPECT_NE(text.find(words), std::string::npos) << words;
}

}  // namespace
