// "Color Channel Settings" on a loaded document, headless, driven as a user would: what it shows
// when it opens, the enabling, and what Apply, OK and Cancel store into the view's profile slot.

#include "tests/support/PngOnRequest.h"
#include "tests/views/AnalysisViewFixture.h"

#include "platform/ui/DialogDriver.h"
#include "resources/ids.h"
#include "views/CDlg_3DSettings.h"
#include "views/CStoredMeas.h"
#include "views/CView_Time.h"
#include "views/CWndRunHistory.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace trov::test;
using platform::ui::DialogDriver;

class ColourChannelSettings : public AnalysisViewTest
{
protected:
    void SetUp() override
    {
        LoadRuns();
        m_doc->ShowOneRun(Run(1), TRUE);
        ViewSetProfile& p = Profiles();
        // One stored channel that the run file does not have.
        CStoredMeas absent;
        absent.nome = "Absent";
        p.StoreMeasure(0, "Absent", &absent);
        for (const char* name : {"Speed", "RPM"}) {
            CStoredMeas* m = p.FindStoredMeas(0, name);
            m->iniz = 0;
            m->fine = 100;
            for (int b = 0; b < CStoredMeas::BAND_COUNT; ++b)
                m->Bands[b] = CBand3D(0x111111, 1);
        }
        p.SetMeasure3D(0, "Speed");
        p.b3D[0] = 1;
        p.b3DUseLower[0] = 0;
        p.b3DUseGreater[0] = 1;
        p.NBands3D[0] = 5;
    }
    // Runs the dialog; the script acts on it, then it is cancelled if still open.
    INT_PTR RunDialog(const std::function<void(DialogDriver&, CDlg_3DSettings&)>& script)
    {
        CDlg_3DSettings dialog(m_doc, View(), 0, &Profiles());
        m_session.Script().ExpectDialog(IDD_COLOR_CHANNEL_SETTINGS, [&](DialogDriver& d) {
            script(d, dialog);
            if (d.IsOpen())
                d.Cancel();
        });
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(m_session.Script().Failures().empty());
        return result;
    }
    static std::vector<std::string> ListBoxItems(const CListBox& list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            items.push_back(text.str());
        }
        return items;
    }
    static int IndexOf(const CListBox& list, const char* name)
    {
        const auto items = ListBoxItems(list);
        const auto at = std::find(items.begin(), items.end(), name);
        return at == items.end() ? -1 : static_cast<int>(at - items.begin());
    }
    // A click on a cell of the band list, far enough in time from the last one.
    void ClickBand(CDlg_3DSettings& dialog, int row, int column)
    {
        CRect cell;
        dialog.m_lstLegend.GetCellRect(row, column, LVIR_BOUNDS, &cell);
        m_session.Advance(600);
        m_session.Click(dialog.m_lstLegend.m_hWnd, cell.CenterPoint());
    }
};

TEST_F(ColourChannelSettings, OpensOnTheViewsSettings)
{
    RunDialog([&](DialogDriver& d, CDlg_3DSettings& dialog) {
        SavePngWhenAsked(m_session, d.Window(), "color-channel-settings");
        const auto channels = ListBoxItems(dialog.m_lstChannels);
        EXPECT_EQ(IndexOf(dialog.m_lstChannels, "Absent"), -1) << "the shown run's file lacks it";
        ASSERT_GE(IndexOf(dialog.m_lstChannels, "RPM"), 0);
        EXPECT_EQ(dialog.m_lstChannels.GetCurSel(), IndexOf(dialog.m_lstChannels, "Speed"));
        ASSERT_EQ(dialog.m_cmbBands.GetCount(), 9);
        EXPECT_EQ(dialog.m_cmbBands.GetCurSel(), 3);
        EXPECT_EQ(dialog.m_cmbBands.GetItemData(8), 10u);
        EXPECT_EQ(d.Check(IDC_USE_COLOR_CHANNEL), 1);
        EXPECT_EQ(d.Check(IDC_USE_LOWER_THAN_MIN), 0);
        EXPECT_EQ(d.Check(IDC_USE_GREATER_THAN_MAX), 1);
        ASSERT_EQ(dialog.m_lstLegend.GetItemCount(), 5);
        EXPECT_EQ(dialog.m_lstLegend.GetBand(0)->strLabel, "> 80");
        EXPECT_EQ(dialog.m_lstLegend.GetBand(4)->strLabel, "0 < 20");
        EXPECT_FALSE(dialog.IsModified());

        // Off: everything but the check box itself and the dialog's buttons is disabled.
        d.Click(IDC_USE_COLOR_CHANNEL);
        for (int id : {IDC_COLOR_CHANNEL_LIST, IDC_BAND_NUMBER, IDC_BAND_LIST, IDC_USE_LOWER_THAN_MIN,
                       IDC_USE_GREATER_THAN_MAX, IDC_DEFAULT_BAND_COLORS})
            EXPECT_FALSE(IsWindowEnabled(d.Item(id))) << id;
        EXPECT_TRUE(IsWindowEnabled(d.Item(IDC_CC_APPLY)));
        EXPECT_TRUE(dialog.IsModified());
        d.Click(IDC_USE_COLOR_CHANNEL);
        EXPECT_TRUE(IsWindowEnabled(d.Item(IDC_BAND_LIST)));
    });
    // Cancel stores nothing.
    EXPECT_EQ(Profiles().b3D[0], 1);
}

TEST_F(ColourChannelSettings, ApplyStoresIntoTheNewChannelWithItsUsedFlags)
{
    CWndRunHistory* navigator = View()->GetRunHistory();
    m_session.Pump();
    ASSERT_TRUE(navigator->HasCache());
    RunDialog([&](DialogDriver& d, CDlg_3DSettings& dialog) {
        d.Select(IDC_COLOR_CHANNEL_LIST, IndexOf(dialog.m_lstChannels, "RPM"));
        d.Select(IDC_BAND_NUMBER, 2);  // 4 bands
        d.Click(IDC_USE_LOWER_THAN_MIN);
        d.Click(IDC_DEFAULT_BAND_COLORS);
        ClickBand(dialog, 3, CXListCtrlLegenda3D::COL_RANGE);  // band 0 off
        ASSERT_EQ(dialog.m_lstLegend.GetItemCount(), 4);
        EXPECT_EQ(dialog.m_lstLegend.GetBand(3)->strLabel, "< 25");
        d.Click(IDC_CC_APPLY);
        EXPECT_FALSE(dialog.IsModified());

        ViewSetProfile& p = Profiles();
        EXPECT_EQ(p.GetMeasure3D(0)->nome, "RPM");
        EXPECT_EQ(p.NBands3D[0], 4);
        EXPECT_EQ(p.b3DUseLower[0], 1);
        EXPECT_EQ(p.b3DUseGreater[0], 1);
        // The edited colours and the used flag land on the new channel, not on the old one.
        const COLORREF expected[] = {0x00FFAA, 0x00AAFF, 0x0055FF, 0x0000FF};
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(p.GetBandColour(0, b), expected[b]) << b;
            EXPECT_EQ(p.FindStoredMeas(0, "RPM")->Bands[b].GetColor(), expected[b]) << b;
            EXPECT_EQ(p.FindStoredMeas(0, "Speed")->Bands[b].GetColor(), 0x111111u) << b;
        }
        EXPECT_FALSE(p.IsBandUsed(0, 0));
        EXPECT_FALSE(p.FindStoredMeas(0, "RPM")->Bands[0].IsUsed());
        EXPECT_TRUE(p.IsBandUsed(0, 1));
        EXPECT_FALSE(navigator->HasCache()) << "the view was refreshed";

        // A second Apply without a change stores nothing.
        p.NBands3D[0] = 7;
        d.Click(IDC_CC_APPLY);
        EXPECT_EQ(p.NBands3D[0], 7);
    });
}

TEST_F(ColourChannelSettings, OkAppliesAndCancelDropsTheChanges)
{
    // Cancel after changes.
    EXPECT_EQ(RunDialog([&](DialogDriver& d, CDlg_3DSettings&) {
                  d.Select(IDC_BAND_NUMBER, 8);
                  d.Cancel();
              }),
              IDCANCEL);
    EXPECT_EQ(Profiles().NBands3D[0], 5);

    // No channel selected: OK keeps the view's colour channel and stores the colours into it.
    EXPECT_EQ(RunDialog([&](DialogDriver& d, CDlg_3DSettings& dialog) {
                  dialog.m_lstChannels.SetCurSel(-1);
                  d.Select(IDC_BAND_NUMBER, 8);  // 10 bands
                  d.Click(IDC_DEFAULT_BAND_COLORS);
                  d.Ok();
              }),
              IDOK);
    EXPECT_EQ(Profiles().NBands3D[0], 10);
    EXPECT_EQ(Profiles().GetMeasure3D(0)->nome, "Speed");
    EXPECT_EQ(Profiles().GetBandColour(0, 0), 0xFF0000u);
    EXPECT_EQ(Profiles().FindStoredMeas(0, "Speed")->Bands[9].GetColor(), 0x0000FFu);
}

} // namespace
