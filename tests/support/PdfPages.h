#pragma once
// Reads a PDF back through an outside renderer (pdftoppm of poppler-utils): each page as a grey
// image at the given resolution, so tests check what a viewer would show.

#include <cstdint>
#include <string>
#include <vector>

namespace trov::test {

struct GreyPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // row by row, 0 black .. 255 white
    int At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // The mean grey of a rectangle (right and bottom exclusive).
    double Mean(int left, int top, int right, int bottom) const;
};

// Empty when pdftoppm is missing or the file does not render.
std::vector<GreyPage> RenderPdfPages(const std::string& pdfPath, int dpi);

// The text layer as pdftotext lays it out (-layout); empty when pdftotext is missing or fails.
std::string PdfTextLayer(const std::string& pdfPath);

// The words of the text layer with their boxes in points (pdftotext -bbox); empty when
// pdftotext is missing or fails.
struct PdfWord {
    std::string text;
    double left = 0, top = 0, right = 0, bottom = 0;
    double Height() const { return bottom - top; }
};
std::vector<PdfWord> PdfWords(const std::string& pdfPath);

}  // namespace trov::test
