#pragma once
// Printer devices. A printer DC is a page of 600 dots per inch without margins; between StartDoc
// and EndDoc its pages go into a PDF file, written beside the target under a temporary name and
// renamed into place only when the document ends well. A preview DC is the same device whose
// pages are kept as vector drawings, to be shown scaled in a window: preview and print draw the
// very same pages.

#include <string>

#include "platform/gdi/GdiDefs.h"

struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;  // the PDF file
    LPCSTR lpszDatatype;
    DWORD fwType;
};
using LPDOCINFO = DOCINFO*;

// Job id (> 0) or SP_ERROR (-1). Without an output file the document has nowhere to go: -1.
int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
constexpr int SP_ERROR = -1;

namespace platform::gdi {

enum class Paper { A4, Letter };
constexpr int kPrinterDpi = 600;

// A4 unless the paper of the locale (LC_ALL, LC_PAPER, LANG) is Letter-sized.
Paper DefaultPaper();
// The page in printer dots.
SIZE PaperDots(Paper paper, bool landscape);

HDC CreatePrinterDC(Paper paper, bool landscape);
HDC CreatePreviewDC(Paper paper, bool landscape);

// The pages a preview DC has ended, and one of them drawn scaled into a rectangle of another DC
// (device coordinates of that DC), on white paper.
int PreviewPageCount(HDC preview);
BOOL DrawPreviewPage(HDC preview, int page, HDC target, const RECT& deviceRect);

}  // namespace platform::gdi
