#pragma once
// Reading a graph's drawing pass on a recording DC with the fake font (every text 8 units a
// character, 16 high).

#include "platform/gdi/RecordingDC.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace trov::test {

using platform::gdi::RecordedOp;
using platform::gdi::RecordingDC;

// One drawing pass of a graph over a rectangle (800 x 400 unless given); the ops it recorded.
template <class Graph>
std::vector<RecordedOp> DrawPass(Graph& graph, bool printing = false, CRect rect = CRect(0, 0, 800, 400))
{
    RecordingDC dc({.width = 800, .height = 400});
    dc.m_bPrinting = printing;
    graph.Draw(&dc, &rect);
    return dc.GetRecorder().Ops();
}

// The width of a text in the stock font the graphs label with.
inline int LabelWidth(const std::string& text)
{
    RecordingDC dc;
    dc.SelectStockObject(ANSI_VAR_FONT);
    return dc.GetTextExtent(text.c_str()).cx;
}

inline std::vector<RecordedOp> Named(const std::vector<RecordedOp>& ops, const std::string& name)
{
    std::vector<RecordedOp> found;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(found), [&](const RecordedOp& op) { return op.name == name; });
    return found;
}

inline std::vector<std::string> Texts(const std::vector<RecordedOp>& ops)
{
    std::vector<std::string> texts;
    for (const RecordedOp& op : ops)
        if (op.name == "TextOut" || op.name == "DrawText")
            texts.push_back(op.text);
    return texts;
}

inline bool HasText(const std::vector<RecordedOp>& ops, const std::string& text)
{
    const std::vector<std::string> texts = Texts(ops);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

inline const RecordedOp* FindText(const std::vector<RecordedOp>& ops, const std::string& text)
{
    const auto at = std::find_if(ops.begin(), ops.end(), [&](const RecordedOp& op) {
        return (op.name == "TextOut" || op.name == "DrawText") && op.text == text;
    });
    return at != ops.end() ? &*at : nullptr;
}

} // namespace trov::test

namespace trov::test {

// The lines drawn in one pen colour, each as one list of points: a line is drawn in pieces that
// share their end points.
inline std::vector<std::vector<POINT>> Lines(const std::vector<RecordedOp>& ops, COLORREF colour)
{
    std::vector<std::vector<POINT>> lines;
    for (const RecordedOp& op : ops) {
        if (op.name != "Polyline" || op.state.penColor != colour)
            continue;
        std::vector<POINT> points;
        for (size_t i = 0; i + 1 < op.args.size(); i += 2)
            points.push_back({op.args[i], op.args[i + 1]});
        const bool continues = !lines.empty() && !points.empty() && lines.back().back().x == points.front().x &&
                               lines.back().back().y == points.front().y;
        if (continues)
            lines.back().insert(lines.back().end(), points.begin() + 1, points.end());
        else
            lines.push_back(points);
    }
    return lines;
}

} // namespace trov::test

#include "platform/gdi/Printing.h"
#include "tests/support/PdfPages.h"

#include <cstdlib>
#include <filesystem>

namespace trov::test {

// The graph drawn on an A4 landscape page into 10..280 mm across and 10..190 mm down, read back
// at 50 dpi; the PDF is kept in $TROV_PNG_DIR under the given name when that is set.
template <class Graph>
std::vector<GreyPage> PrintedPage(Graph& graph, const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    CDC page;
    if (!page.Attach(platform::gdi::CreatePrinterDC(platform::gdi::Paper::A4, true)))
        return {};
    page.m_bPrinting = TRUE;
    DOCINFO info{sizeof(DOCINFO), name.c_str(), path.c_str(), nullptr, 0};
    if (page.StartDoc(&info) <= 0)
        return {};
    page.StartPage();
    page.SetMapMode(MM_HIMETRIC);
    CRect area(1000, -1000, 28000, -19000);  // 0.01 mm, y upwards
    graph.Draw(&page, &area);
    page.EndPage();
    page.EndDoc();
    if (const char* out = std::getenv("TROV_PNG_DIR"))
        std::filesystem::copy_file(path, std::string(out) + "/" + name, std::filesystem::copy_options::overwrite_existing);
    return RenderPdfPages(path, 50);
}

} // namespace trov::test
