// Popups that hold the pointer, image lists' drag images over windows, and drop targets fed a
// drag from another program, all on the headless display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestSession.h"
#include "platform/gdi/ImageList.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/COleDropTarget.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/controls/CComboBox.h"
#include "tests/platform/display/DragCell.h"

using platform::headless::TestSession;

namespace {

// Remembers every holder of the pointer it is told of.
class HolderLog : public platform::headless::HeadlessDisplay {
public:
    std::vector<HWND> holders;
    void CaptureChanged(HWND holder) override { holders.push_back(holder); }
};

class Gray : public CWnd {
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(128, 128, 128));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Gray, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

struct DragDropTest : ::testing::Test {
    DragDropTest()
    {
        window.CreateEx(0, AfxRegisterWndClass(0), "runs", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150, nullptr, nullptr);
        session.Pump();
    }
    ~DragDropTest() override { window.DestroyWindow(); }
    TestSession session;
    Gray window;
};

}  // namespace

TEST_F(DragDropTest, PopupsTellTheDisplayWhoHoldsThePointer)
{
    HolderLog log;
    platform::ui::SetDisplay(&log);

    // A popup menu holds the pointer while it tracks; a press on no window of ours closes it.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 7, "Open");
    platform::ui::QueueMouseButton({5, 5}, platform::ui::MouseButton::Left, true);
    platform::ui::QueueMouseButton({5, 5}, platform::ui::MouseButton::Left, false);
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 150, 150, &window), 0);
    ASSERT_EQ(log.holders.size(), 2u);
    EXPECT_NE(log.holders[0], nullptr);
    EXPECT_NE(log.holders[0], window.GetSafeHwnd());
    EXPECT_EQ(log.holders[1], nullptr);
    ASSERT_EQ(session.Shown().size(), 1u);  // closed by the press, before the script was asked

    // A combo box's drop list holds it from dropping to closing.
    log.holders.clear();
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 110, 100), &window, 4));
    combo.AddString("First");
    session.Click(combo, CPoint(20, 5));
    ASSERT_TRUE(combo.GetDroppedState());
    ASSERT_EQ(log.holders.size(), 1u);
    EXPECT_EQ(log.holders[0], GetCapture());
    platform::ui::QueueMouseButton({5, 5}, platform::ui::MouseButton::Left, true);
    platform::ui::QueueMouseButton({5, 5}, platform::ui::MouseButton::Left, false);
    session.Pump();
    EXPECT_FALSE(combo.GetDroppedState());
    EXPECT_EQ(log.holders.back(), nullptr);

    platform::ui::SetDisplay(&session.Display());
}

TEST_F(DragDropTest, TheDragImageShowsOverTheWindowAndLeavesItsPixelsAlone)
{
    const platform::ui::Image plain = platform::ui::CaptureWindow(window);
    ASSERT_EQ(plain.At(50, 40), RGB(128, 128, 128));
    {
        RedCell cell;
        ASSERT_TRUE(cell.list.BeginDrag(0, CPoint(2, 2)));
    }  // the drag keeps its own copy of the cell
    ASSERT_TRUE(CImageList::DragEnter(&window, CPoint(50, 40)));
    platform::ui::Image seen = session.Capture(window);
    EXPECT_EQ(seen.At(49, 39), RGB(255, 0, 0));           // the hot spot lies on the point
    EXPECT_EQ(seen.At(48, 38), RGB(128, 128, 128));       // the cell's transparent corner
    EXPECT_EQ(seen.At(53, 43), RGB(255, 0, 0));
    EXPECT_EQ(seen.At(54, 44), RGB(128, 128, 128));       // past the cell
    EXPECT_EQ(platform::ui::CaptureWindow(window).pixels, plain.pixels);

    CImageList::DragMove(CPoint(120, 90));
    seen = session.Capture(window);
    EXPECT_EQ(seen.At(49, 39), RGB(128, 128, 128));
    EXPECT_EQ(seen.At(120, 90), RGB(255, 0, 0));
    CImageList::DragShowNolock(FALSE);
    EXPECT_EQ(session.Capture(window).pixels, plain.pixels);
    CImageList::DragShowNolock(TRUE);
    CImageList::DragLeave(&window);
    EXPECT_EQ(session.Capture(window).pixels, plain.pixels);
    CImageList::EndDrag();
    session.Pump();
    EXPECT_EQ(session.Capture(window).pixels, plain.pixels);
}

namespace {

// Logs what it is told, and accepts what `answer` says.
class LoggingTarget : public COleDropTarget {
public:
    std::vector<std::string>& log;
    DROPEFFECT answer = DROPEFFECT_COPY;
    bool dropped = true;
    std::string name;
    LoggingTarget(std::vector<std::string>& l, std::string n) : log(l), name(std::move(n)) {}

    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint p) override
    {
        log.push_back(name + " enter " + Point(p) + (data->IsDataAvailable(CF_HDROP) ? " files" : ""));
        return answer;
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint p) override
    {
        log.push_back(name + " over " + Point(p));
        return answer;
    }
    void OnDragLeave(CWnd*) override { log.push_back(name + " leave"); }
    BOOL OnDrop(CWnd*, COleDataObject*, DROPEFFECT effect, CPoint p) override
    {
        log.push_back(name + " drop " + Point(p) + " " + std::to_string(effect));
        return dropped;
    }

private:
    static std::string Point(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
};

}  // namespace

TEST_F(DragDropTest, TheInnermostRegisteredWindowGetsTheDragInClientPoints)
{
    // The window (at 100,100) is a target; of its two children only the first is.
    Gray strip, plainChild;
    ASSERT_TRUE(strip.Create(AfxRegisterWndClass(0), "strip", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 40), &window, 1));
    ASSERT_TRUE(plainChild.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 60, 90, 90), &window, 2));
    std::vector<std::string> log;
    LoggingTarget outer(log, "window"), inner(log, "strip");
    ASSERT_TRUE(outer.Register(&window));
    ASSERT_TRUE(inner.Register(&strip));
    EXPECT_FALSE(inner.Register(&window));  // one window per target
    inner.answer = DROPEFFECT_MOVE;

    platform::ui::DragOffer files{{"text/uri-list"}, DROPEFFECT_COPY | DROPEFFECT_MOVE, 0};
    auto result = session.ExternalDrag({{115, 115}, {120, 116}, {120, 170}, {5, 5}, {130, 175}}, true, files);
    EXPECT_EQ(result.overEffects, (std::vector<DROPEFFECT>{DROPEFFECT_MOVE, DROPEFFECT_MOVE, DROPEFFECT_COPY,
                                                           DROPEFFECT_NONE, DROPEFFECT_COPY}));
    EXPECT_EQ(result.dropEffect, DROPEFFECT_COPY);
    EXPECT_EQ(log, (std::vector<std::string>{"strip enter 5,5 files", "strip over 10,6", "strip leave",
                                              "window enter 20,70 files", "window leave", "window enter 30,75 files",
                                              "window over 30,75", "window drop 30,75 1"}));

    // A target cannot answer more than the source allows; a refused drop reports nothing done.
    log.clear();
    platform::ui::DragOffer copyOnly{{"text/plain"}, DROPEFFECT_COPY, 0};
    result = session.ExternalDrag({{115, 115}}, true, copyOnly);
    EXPECT_EQ(result.overEffects, std::vector<DROPEFFECT>{DROPEFFECT_NONE});
    EXPECT_EQ(result.dropEffect, DROPEFFECT_NONE);
    EXPECT_EQ(log, (std::vector<std::string>{"strip enter 5,5", "strip over 5,5", "strip leave"}));

    log.clear();
    outer.dropped = false;
    result = session.ExternalDrag({{130, 175}}, true, copyOnly);
    EXPECT_EQ(result.dropEffect, DROPEFFECT_NONE);

    // A cancelled drag leaves; a revoked window is no target, and its parent takes the drag.
    log.clear();
    session.ExternalDrag({{115, 115}}, false, files);
    EXPECT_EQ(log, (std::vector<std::string>{"strip enter 5,5 files", "strip leave"}));
    log.clear();
    inner.Revoke();
    session.ExternalDrag({{115, 115}}, false, files);
    EXPECT_EQ(log, (std::vector<std::string>{"window enter 15,15 files", "window leave"}));
}
