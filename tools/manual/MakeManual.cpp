// Lays the user guide out as a PDF through the window layer's printer device: the same fonts and
// text measuring as the program's own printing.
//
//   make_manual <guide.txt> <out.pdf>
//
// The guide's text: "# " a chapter (it starts a page), "## " a section, "- " a list item, an
// empty line ends a paragraph; other lines join into the paragraph they are in.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Printing.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::gdi::kPrinterDpi;

// Chapter and Section come from "# " and "## " lines, Item from "- " lines, and Paragraph from any
// other text line that no open block takes.
enum class Kind { Chapter, Section, Paragraph, Item };

struct Block {
    Kind kind;
    std::string text;
};

// Returns the blocks in file order. ok only tells whether the file opened, so an empty file that
// opens gives ok with no blocks, and main rejects that as well.
std::vector<Block> ReadGuide(const std::string& path, bool& ok)
{
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    std::vector<Block> blocks;
    bool open = false;  // the last block still takes lines
    for (std::string line; std::getline(in, line);) {
        // A trailing carriage return is dropped so that CRLF files parse the same way; a line
        // holding only that return then counts as empty and ends the block.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            open = false;
        } else if (line.rfind("## ", 0) == 0) {
            blocks.push_back({Kind::Section, line.substr(3)});
            open = false;
        } else if (line.rfind("# ", 0) == 0) {
            blocks.push_back({Kind::Chapter, line.substr(2)});
            open = false;
        } else if (line.rfind("- ", 0) == 0) {
            blocks.push_back({Kind::Item, line.substr(2)});
            open = true;
        } else if (open) {
            // open is set only right after a push, so back() never meets an empty list; lines that
            // follow an item join the item rather than starting a paragraph.
            blocks.back().text += " " + line;
        } else {
            blocks.push_back({Kind::Paragraph, line});
            open = true;
        }
    }
    return blocks;
}

// Converts points (72 to the inch) to printer dots, rounded to nearest. At 300 dpi, 11 points give
// 11 * 300 / 72 = 45.8; adding 0.5 gives 46.3, which truncates to 46.
int Points(double points)
{
    return static_cast<int>(points * kPrinterDpi / 72.0 + 0.5);
}

// Lays blocks down the pages of one print job, carrying the pen's vertical position m_y and the
// page number from one call to the next; every font it makes goes into m_fonts and is deleted with
// the Page.
class Page {
public:
    Page(HDC dc, SIZE paper) : m_dc(dc), m_paper(paper) {}
    ~Page()
    {
        for (HFONT font : m_fonts)
            DeleteObject(font);
    }

    bool Run(const std::vector<Block>& blocks, const std::string& output)
    {
        DOCINFO info{sizeof(DOCINFO), "Trov user guide", output.c_str(), nullptr, 0};
        if (StartDoc(m_dc, &info) <= 0)
            return false;
        m_body = Font(11, FW_NORMAL);
        m_section = Font(14, FW_BOLD);
        m_chapter = Font(22, FW_BOLD);
        m_footer = Font(9, FW_NORMAL);
        // A page is already open here, so a chapter that is the very first block must not open
        // another; first is cleared after every block.
        NewPage();
        bool first = true;
        for (const Block& block : blocks) {
            switch (block.kind) {
            case Kind::Chapter:
                if (!first)
                    NewPage();
                Write(block.text, m_chapter, 0, Points(14));
                // The rule lies 8 points above m_y. That is 6 points under the title's last line
                // slot, because Write has just added 14 points after it.
                Rule();
                break;
            case Kind::Section:
                Space(Points(8));
                Write(block.text, m_section, 0, Points(6));
                break;
            case Kind::Paragraph:
                Write(block.text, m_body, 0, Points(7));
                break;
            case Kind::Item:
                Write(block.text, m_body, Points(16), Points(4), true);
                break;
            }
            first = false;
        }
        // NewPage closes a page only when it opens the next one, so the last page gets its footer
        // and its end here.
        Footer();
        EndPage(m_dc);
        return EndDoc(m_dc) > 0;
    }

private:
    HFONT Font(int points, int weight)
    {
        LOGFONT font{};
        font.lfHeight = -Points(points);
        font.lfWeight = weight;
        std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial");
        HFONT handle = CreateFontIndirect(&font);
        m_fonts.push_back(handle);
        return handle;
    }

    // kPrinterDpi dots make one inch, so the text keeps one-inch margins on the left, right and
    // bottom, and NewPage starts m_y one inch down.
    int Left() const { return kPrinterDpi; }
    int Right() const { return m_paper.cx - kPrinterDpi; }
    int Bottom() const { return m_paper.cy - kPrinterDpi; }

    void NewPage()
    {
        if (m_number > 0) {
            Footer();
            EndPage(m_dc);
        }
        StartPage(m_dc);
        ++m_number;
        m_y = kPrinterDpi;
    }

    void Footer()
    {
        SelectObject(m_dc, m_footer);
        std::string text = "Trov user guide - page " + std::to_string(m_number);
        SIZE size{};
        GetTextExtentPoint32(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
        // Centred across the paper, with the bottom of the text half an inch above the lower edge,
        // inside the bottom margin.
        TextOut(m_dc, (m_paper.cx - size.cx) / 2, m_paper.cy - kPrinterDpi / 2 - size.cy, text.c_str(),
                static_cast<int>(text.size()));
    }

    void Space(int dots)
    {
        m_y += dots;
    }

    void Rule()
    {
        MoveToEx(m_dc, Left(), m_y - Points(8), nullptr);
        LineTo(m_dc, Right(), m_y - Points(8));
        m_y += Points(4);
    }

    // Word-wrapped text from the left margin + indent; a list item gets its bullet.
    void Write(const std::string& text, HFONT font, int indent, int after, bool bullet = false)
    {
        SelectObject(m_dc, font);
        TEXTMETRIC metrics{};
        GetTextMetrics(m_dc, &metrics);
        int lineHeight = metrics.tmHeight + metrics.tmExternalLeading + Points(2);
        int width = Right() - Left() - indent;
        std::vector<std::string> lines;
        std::string line;
        size_t at = 0;
        // Greedy wrap: a word joins the line while the measured line still fits. Runs of spaces
        // give empty words, which are skipped, and a word wider than the line stands alone on its
        // own line.
        while (at < text.size()) {
            size_t end = text.find(' ', at);
            std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? text.size() : end + 1;
            if (word.empty())
                continue;
            std::string candidate = line.empty() ? word : line + " " + word;
            SIZE size{};
            GetTextExtentPoint32(m_dc, candidate.c_str(), static_cast<int>(candidate.size()), &size);
            if (size.cx > width && !line.empty()) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        if (!line.empty())
            lines.push_back(line);
        for (size_t i = 0; i < lines.size(); ++i) {
            // The check runs per line, so a paragraph can continue on the next page. The font is
            // selected again because the footer drawn by NewPage left the footer font in the
            // device context.
            if (m_y + lineHeight > Bottom())
                NewPage(), SelectObject(m_dc, font);
            // The bullet goes on the first line only, 10 points left of the text; with an item's
            // 16-point indent it sits 6 points in from the margin.
            if (bullet && i == 0)
                TextOut(m_dc, Left() + indent - Points(10), m_y, "\xE2\x80\xA2", 3);
            TextOut(m_dc, Left() + indent, m_y, lines[i].c_str(), static_cast<int>(lines[i].size()));
            m_y += lineHeight;
        }
        m_y += after;
    }

    HDC m_dc;
    SIZE m_paper;
    std::vector<HFONT> m_fonts;
    HFONT m_body = nullptr, m_section = nullptr, m_chapter = nullptr, m_footer = nullptr;
    int m_number = 0;
    int m_y = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <guide.txt> <out.pdf>\n", argv[0]);
        return 2;
    }
    bool read = false;
    std::vector<Block> blocks = ReadGuide(argv[1], read);
    if (!read || blocks.empty()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    HDC dc = platform::gdi::CreatePrinterDC(platform::gdi::Paper::A4, false);
    bool ok = false;
    {
        // The inner scope ends the Page, deleting its fonts, before DeleteDC releases the device
        // context.
        Page page(dc, platform::gdi::PaperDots(platform::gdi::Paper::A4, false));
        ok = page.Run(blocks, argv[2]);
    }
    DeleteDC(dc);
    if (!ok)
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    // Exit codes: 2 for wrong arguments, 1 when the guide cannot be read or the PDF cannot be
    // written, 0 otherwise.
    return ok ? 0 : 1;
}
