// Icons and cursors from the resource table's file bytes, and the icon a frame takes from its id.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/display/TestSession.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ResourceImages.h"
#include "platform/ui/ResourceTable.h"

namespace {

// A 2 x 2 24-bit BMP, built here.
std::vector<unsigned char> TinyBmp()
{
    // 14 bytes of file header, 40 bytes of info header, then pixels: each row of 2 pixels takes 6
    // bytes, padded to 8 because BMP rows are aligned to 4 bytes, and the 2 rows make 16.
    std::vector<unsigned char> b(14 + 40 + 16, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    b[0] = 'B';
    b[1] = 'M';
    // bfSize at offset 2; bfOffBits at offset 10 is 54, which is 14 + 40, where the pixels start.
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    // Info header: size 40, width and height 2, where a positive height means bottom-up rows, 1
    // plane, 24 bits per pixel, and an image size of 16 at offset 34.
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    put16(26, 1);
    put16(28, 24);
    put32(34, 16);
    for (size_t row = 0; row < 2; ++row)
        for (size_t px = 0; px < 2; ++px)
            b[54 + row * 8 + px * 3 + 2] = 0xFF;  // red
    return b;
}

// Remembers which top-levels had a big icon when the display was told of a change.
class IconWatch : public platform::headless::HeadlessDisplay {
public:
    // Asks for the big icon at the moment the display is told of a change, so withIcon shows
    // whether the icon was already set when the notice came.
    void TopLevelChanged(HWND hwnd) override
    {
        if (SendMessage(hwnd, WM_GETICON, ICON_BIG, 0))
            withIcon.push_back(hwnd);
    }
    std::vector<HWND> withIcon;
};

HICON IconOf(CWnd& wnd, WPARAM which) { return reinterpret_cast<HICON>(wnd.SendMessage(WM_GETICON, which)); }

}  // namespace

TEST(ResourceImages, IconsAndCursorsAreMadeOnceFromTheirBytes)
{
    platform::headless::TestSession session;
    // Static storage keeps the bytes and the resource array alive after the test returns, since
    // the bundle refers to them by pointer.
    static const std::vector<unsigned char> bmp = TinyBmp();
    // Each entry gives the kind, the id, a file name, the bytes, their size and two more values;
    // the cursor's 1, 1 is read back below as its hotspot.
    static const platform::ui::FileResource files[] = {
        {platform::ui::FileResourceKind::Icon, 500, "run.bmp", bmp.data(), bmp.size(), 0, 0},
        {platform::ui::FileResourceKind::Cursor, 501, "hand.bmp", bmp.data(), bmp.size(), 1, 1},
    };
    // Every pointer and count pair is empty except the last, which holds the two file resources.
    static const platform::ui::ResourceBundle bundle{"images", nullptr, 0, nullptr, 0, nullptr, 0,
                                                     nullptr, 0, nullptr, 0, files, 2};
    platform::ui::ResourceTable::Register(bundle);

    HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(500));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(500)), icon) << "shared, never made twice";
    EXPECT_EQ(platform::gdi::IconSize(icon).cx, 2);
    // No resource has id 502, so loading it yields null.
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(502)), nullptr);
    HCURSOR cursor = LoadCursor(nullptr, MAKEINTRESOURCE(501));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    // GetIconInfo hands out two new bitmaps, which the caller must delete, as done right after.
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_EQ(info.xHotspot, 1u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_NE(LoadCursor(nullptr, IDC_ARROW), nullptr) << "stock cursors as before";
}

TEST(ResourceImages, LoadFrameSetsTheIconOfItsIdBigAndSmallAndTellsTheDisplay)
{
    constexpr int IDR_ICONFRAME = 510, IDR_PLAINFRAME = 511;
    static const std::vector<unsigned char> bmp = TinyBmp();
    static const platform::ui::FileResource files[] = {
        {platform::ui::FileResourceKind::Icon, IDR_ICONFRAME, "frame.bmp", bmp.data(), bmp.size(), 0, 0}};
    // Both frame ids have strings, but only IDR_ICONFRAME has an icon resource, so the plain frame
    // shows what happens when the icon is missing.
    static const platform::ui::StringResource strings[] = {{IDR_ICONFRAME, "Runs"}, {IDR_PLAINFRAME, "Plain"}};
    static const platform::ui::ResourceBundle bundle{"frame icons", nullptr, 0, nullptr, 0, nullptr, 0,
                                                     strings, 2, nullptr, 0, files, 1};
    platform::ui::ResourceTable::Register(bundle);
    platform::headless::TestSession session;
    IconWatch watch;
    // The watcher is installed only while the frames load, and the session's display is restored
    // afterwards.
    platform::ui::SetDisplay(&watch);
    auto* framed = new CFrameWnd;  // both delete themselves with their windows
    auto* plain = new CFrameWnd;
    ASSERT_TRUE(framed->LoadFrame(IDR_ICONFRAME));
    ASSERT_TRUE(plain->LoadFrame(IDR_PLAINFRAME));
    platform::ui::SetDisplay(&session.Display());

    HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(IDR_ICONFRAME));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(IconOf(*framed, ICON_BIG), icon);
    EXPECT_EQ(IconOf(*framed, ICON_SMALL), icon);
    EXPECT_EQ(IconOf(*plain, ICON_BIG), nullptr) << "no icon resource, no icon";
    ASSERT_FALSE(watch.withIcon.empty()) << "the display is told once the icon is there";
    // Every window the watcher recorded is the framed one: the plain frame never had a big icon
    // when the display was told of it.
    EXPECT_EQ(std::count(watch.withIcon.begin(), watch.withIcon.end(), framed->m_hWnd), std::ssize(watch.withIcon));

    // WM_SETICON hands back the old icon.
    EXPECT_EQ(reinterpret_cast<HICON>(framed->SendMessage(WM_SETICON, ICON_SMALL, 0)), icon);
    EXPECT_EQ(IconOf(*framed, ICON_SMALL), nullptr);
    EXPECT_EQ(IconOf(*framed, ICON_BIG), icon);

    framed->DestroyWindow();
    plain->DestroyWindow();
}

TEST(ResourceImages, BitmapsAreNewCopiesOfTheirPictures)
{
    platform::headless::TestSession session;
    static const std::vector<unsigned char> bmp = TinyBmp();
    static const platform::ui::FileResource files[] = {
        {platform::ui::FileResourceKind::Bitmap, 520, "strip.bmp", bmp.data(), bmp.size(), 0, 0}};
    static const platform::ui::ResourceBundle bundle{"bitmaps", nullptr, 0, nullptr, 0, nullptr, 0,
                                                     nullptr, 0, nullptr, 0, files, 1};
    platform::ui::ResourceTable::Register(bundle);

    // Each call makes a separate bitmap that the caller owns and must delete, unlike the shared
    // icons above.
    HBITMAP first = platform::ui::LoadResourceBitmap(520);
    HBITMAP second = platform::ui::LoadResourceBitmap(520);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second) << "each caller owns its bitmap";
    BITMAP info{};
    ASSERT_TRUE(GetObject(first, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, first);
    // Pixel (1, 1) reads back as pure red, the colour written into every pixel of TinyBmp.
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
    // Id 521 is not registered, so no bitmap is made.
    EXPECT_EQ(platform::ui::LoadResourceBitmap(521), nullptr);
}
