// The list's header bar: what it paints over the list view's own header, and that dragging,
// clicking and column order still work under it.

#include <gtest/gtest.h>

#include "controls/CXHeaderCtrl.h"
#include "tests/controls/ListFixture.h"

using trov::test::ListFixture;

namespace {

// An image list of 12 x 10 solid images: 0 white, 1 red.
void FillImages(CImageList& images)
{
    images.Create(12, 10, ILC_COLOR24, 2, 0);
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    for (COLORREF colour : {RGB(255, 255, 255), RGB(255, 0, 0)}) {
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 12, 10);
        // The bitmap is selected only to fill it, and it is deselected before the image list takes
        // it.
        CBitmap* old = screen.SelectObject(&bitmap);
        screen.FillSolidRect(0, 0, 12, 10, colour);
        screen.SelectObject(old);
        // The list was made without ILC_MASK, so no mask bitmap is passed.
        images.Add(&bitmap, static_cast<CBitmap*>(nullptr));
    }
}

}  // namespace

TEST(CXHeaderCtrl, PaintsFlatItemsOverTheFaceColour)
{
    CXListCtrl list;
    ListFixture f(list, 2);
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_TRUE(header->IsKindOf(RUNTIME_CLASS(CXHeaderCtrl)));
    // A fifth column, 40 wide, whose title cannot fit and so ends in an ellipsis.
    list.InsertColumn(4, "A column title far too long for it", LVCFMT_LEFT, 40);
    HDITEM owner{};
    owner.mask = HDI_FORMAT;
    owner.fmt = HDF_OWNERDRAW;
    header->SetItem(1, &owner);
    CImageList images;
    FillImages(images);
    header->SetImageList(&images);
    HDITEM image{};
    image.mask = HDI_IMAGE;
    image.iImage = 1;
    header->SetItem(2, &image);  // item 0 keeps image 0: no image

    // Records the header's drawing calls from the next paint on.
    auto& recorder = f.session.RecordPaints(*header);
    header->Invalidate();
    f.session.Pump();
    trov::test::SavePngWhenAsked(f.session, f.parent, "xheaderctrl");

    // Texts: blue, centred on one line with an ellipsis, 6 pixels in from each side; none for the
    // owner-drawn item.
    std::vector<std::string> texts;
    for (const auto& op : recorder.Named("DrawText")) {
        texts.push_back(op.text);
        EXPECT_EQ(op.state.textColor, RGB(0, 0, 255)) << op.text;
        // The fifth argument of each recorded DrawText holds its format flags.
        EXPECT_EQ(op.args[4], LONG(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS)) << op.text;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Gear", "Ratio", "Check", "A column title far too long for it"}));
    CRect first;
    header->GetItemRect(0, &first);
    // Arguments 0 and 2 are the left and right edges of the text rectangle.
    EXPECT_EQ(recorder.Named("DrawText")[0].args[0], first.left + 6);
    EXPECT_EQ(recorder.Named("DrawText")[0].args[2], first.right - 6);

    // A divider after every item but the last: one shadow and one highlight line each.
    EXPECT_EQ(recorder.Named("LineTo").size(), 2u * 4);

    platform::ui::Image pixels = f.session.Capture(f.parent);
    // The header sits 6 pixels into the parent's capture in each direction, so at() takes header
    // coordinates.
    auto at = [&](int x, int y) { return pixels.At(6 + x, 6 + y); };
    // The five column widths add up to 400, the right edge of the last item.
    int summed = 80 + 90 + 90 + 100 + 40;
    CRect item;
    header->GetItemRect(2, &item);
    // The image starts 6 pixels in from the item's left edge, and 3 pixels further lies on its red
    // fill.
    EXPECT_EQ(at(item.left + 6 + 3, item.CenterPoint().y), RGB(255, 0, 0));        // the image, at the left
    EXPECT_NE(at(first.left + 6 + 3, first.CenterPoint().y - 4), RGB(255, 0, 0));  // image 0: none
    header->GetItemRect(1, &item);
    EXPECT_EQ(at(item.CenterPoint().x, item.CenterPoint().y), GetSysColor(COLOR_BTNFACE));  // owner-drawn: face only
    EXPECT_EQ(at(summed - 1, item.CenterPoint().y), GetSysColor(COLOR_BTNSHADOW));  // the frame's right side
    EXPECT_EQ(at(summed + 5, item.CenterPoint().y), GetSysColor(COLOR_BTNFACE));    // beyond it: face colour
    // The image list is a local that ends with the test, so the header's reference to it is
    // removed first.
    header->SetImageList(nullptr);
}

TEST(CXHeaderCtrl, VerticalTextTurnsUpwardsAndShrinksWhenItDoesNotFit)
{
    CXListCtrl list;
    ListFixture f(list, 1);
    list.SetHeaderVerticalText(TRUE);
    list.InsertColumn(4, "1", LVCFMT_LEFT, 40);
    CHeaderCtrl* header = list.GetHeaderCtrl();
    auto& recorder = f.session.RecordPaints(*header);
    header->Invalidate();
    f.session.Pump();
    trov::test::SavePngWhenAsked(f.session, f.parent, "xheaderctrl-vertical");
    auto outs = recorder.Named("TextOut");
    // One TextOut per column, the fifth being the "1" column.
    ASSERT_EQ(outs.size(), 5u);
    for (const auto& op : outs) {
        // An escapement of 900 tenths of a degree turns the text 90 degrees, upwards.
        EXPECT_EQ(op.state.fontEscapement, 900) << op.text;
        EXPECT_EQ(op.state.fontFace, "Arial") << op.text;
    }
    EXPECT_EQ(outs[4].state.fontHeight, 12);  // "1" fits the header's height
    EXPECT_EQ(outs[0].state.fontHeight, 8);   // "Gear" does not
    // Vertical titles go through TextOut alone.
    EXPECT_TRUE(recorder.Named("DrawText").empty());
}

TEST(CXHeaderCtrl, StyleValuesAndTheStaticBorder)
{
    CXListCtrl list;
    ListFixture f(list, 1);
    auto* header = static_cast<CXHeaderCtrl*>(list.GetHeaderCtrl());
    RECT area{0, 0, 200, 100};
    WINDOWPOS plain{};
    HDLAYOUT layout{&area, &plain};
    // Lays out with the default style; plain.cx is the width to compare against.
    header->Layout(&layout);
    EXPECT_TRUE(header->SetStyleValue(3, TRUE));
    RECT wider{0, 0, 200, 100};
    WINDOWPOS widened{};
    layout = HDLAYOUT{&wider, &widened};
    header->Layout(&layout);
    // Style value 3, turned on, widens the laid-out header by one border width on each side.
    EXPECT_EQ(widened.cx, plain.cx + 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_TRUE(header->SetStyleValue(1, 10));
    EXPECT_EQ(header->GetSpacing(), 10);
    // Index 5 is refused with FALSE.
    EXPECT_FALSE(header->SetStyleValue(5, 1));
    // Turned back off, as it was before.
    header->SetStyleValue(3, FALSE);
}

TEST(CXHeaderCtrl, DividerDragsClicksAndColumnOrderStillWork)
{
    CXListCtrl list;
    ListFixture f(list, 2);
    CHeaderCtrl* header = list.GetHeaderCtrl();
    // The first column is 80 wide, so x = 80 is its divider; dragging that divider to 120 widens
    // the column to 120.
    f.session.MouseDown(*header, CPoint(80, 5));
    f.session.MouseMove(*header, CPoint(120, 5));
    f.session.MouseUp(*header, CPoint(120, 5));
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    f.session.Advance(1000);
    // Column 1 now spans 120 to 210, so x = 150 hits it and the parent logs "column 1".
    f.session.Click(*header, CPoint(150, 5));
    EXPECT_EQ(f.parent.log, (std::vector<std::string>{"column 1"}));
    int order[] = {3, 2, 1, 0};
    list.SetColumnOrderArray(4, order);
    auto& recorder = f.session.RecordPaints(*header);
    header->Invalidate();
    f.session.Pump();
    std::vector<std::string> texts;
    for (const auto& op : recorder.Named("DrawText"))
        texts.push_back(op.text);
    // The titles are painted in display order, the reverse of the columns' own order.
    EXPECT_EQ(texts, (std::vector<std::string>{"Check", "Ratio", "Button", "Gear"}));
}
