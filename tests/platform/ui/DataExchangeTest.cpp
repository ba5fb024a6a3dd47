// Data exchange of texts as racers type them: a length limit counts characters as the stored
// fields hold them (one Windows-1252 byte each), not the bytes of their UTF-8 form.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWinApp.h"
#include "tests/platform/ui/resources/TestIds.h"

void RegisterTestResources();

using platform::headless::TestSession;
using platform::ui::DialogDriver;

namespace {

class DriverDialog : public CDialog {
public:
    DriverDialog() : CDialog(IDD_RACE) {}
    CString m_driver;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, IDC_DRIVER, m_driver);
        DDV_MaxChars(dx, m_driver, 10);
    }
};

}  // namespace

TEST(DataExchange, MaxCharsCountsAccentedCharactersOnceEach)
{
    TestSession session;
    RegisterTestResources();
    WNDCLASS wc{};
    wc.lpfnWndProc = &::DefWindowProc;
    wc.lpszClassName = "TrovTestField";
    RegisterClass(&wc);
    CWinApp app{"Trov"};

    const CString tenAccented = "\u00C8ve \u00D6str\u00F6m";  // ten characters, thirteen bytes
    DriverDialog dialog;
    session.Script().ExpectDialog(IDD_RACE, [&](DialogDriver& d) {
        d.SetText(IDC_DRIVER, "\u00C8ve \u00D6str\u00F6ms");  // eleven
        d.Ok();
        EXPECT_TRUE(d.IsOpen());
        d.SetText(IDC_DRIVER, tenAccented.GetString());
        d.Ok();
    });
    session.Script().ExpectMessageBox("Please enter no more than 10 characters.").Answer(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_driver, tenAccented);
}
