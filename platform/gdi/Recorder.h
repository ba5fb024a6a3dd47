#pragma once
// What a recording DC saw: one entry per primitive, with its arguments and the DC state of
// that moment, so a test can check what a paint issued without reading pixels.

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiDefs.h"

namespace platform::gdi {

struct RecordedState {
    UINT penStyle = 0;
    int penWidth = 0;
    COLORREF penColor = 0;
    UINT brushStyle = 0;
    COLORREF brushColor = 0;
    std::string fontFace;
    LONG fontHeight = 0;
    LONG fontWeight = 0;
    LONG fontEscapement = 0;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    UINT textAlign = 0;
    int mapMode = 0;
    RECT clipBox{};  // logical units
};

struct RecordedOp {
    int dc = 0;                 // which DC of the recorder drew it (compatible DCs get their own id)
    std::string name;           // "LineTo", "Rectangle", "TextOut", "BitBlt", ...
    std::vector<LONG> args;     // the logical arguments as passed
    std::vector<POINT> device;  // the points it touched, in device pixels
    std::string text;           // text primitives only
    RecordedState state;
};

class Recorder {
public:
    const std::vector<RecordedOp>& Ops() const { return m_ops; }
    std::vector<RecordedOp> Named(const std::string& name) const;
    void Clear() { m_ops.clear(); }
    void Add(RecordedOp op) { m_ops.push_back(std::move(op)); }
    int NextDcId() { return ++m_lastDcId; }

private:
    std::vector<RecordedOp> m_ops;
    int m_lastDcId = 0;
};

}  // namespace platform::gdi
