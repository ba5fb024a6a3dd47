#pragma once
// "Set Channels": edits the logged channels of the open runs — name and unit, the plot scale and
// alarms the analysis view draws with, the linear correction, the filter steps and the sensor's
// calibration parameters. Apply writes straight into the run file's channel records, recomputes
// the channel and every math channel, marks the file changed and updates the view's stored
// settings of the channel.

#include "controls/CXTabCtrl.h"
#include "platform/Afx.h"
#include "platform/gdi/ImageList.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CButton.h"
#include "platform/ui/controls/CComboBox.h"
#include "platform/ui/controls/CEdit.h"
#include "platform/ui/controls/CListCtrl.h"
#include "platform/ui/controls/CStatic.h"

class CDRK;
class CVelloranDoc;
class ViewSetProfile;
struct DRK_MEASURE;

class CDlg_SetMisure : public CDialog
{
    DECLARE_DYNAMIC(CDlg_SetMisure)

public:
    // channel -1 selects the first listed channel.
    CDlg_SetMisure(CVelloranDoc* doc, int shownIndex, int channel, int viewIndex, ViewSetProfile* profile,
                   CWnd* parent = nullptr);

    void FillChannelList();
    void ShowChannel();
    void OnApply();
    bool IsPlotScaleValid();
    bool HasChanges() const;
    void RecomputeChannels();
    void UpdateProfileScale();
    static CString GetWheelLabel();

    // The change marks, in the order Apply handles them.
    enum ChangeMark
    {
        MARK_NAME,
        MARK_UNIT,
        MARK_PLOT_MIN,
        MARK_PLOT_MAX,
        MARK_ALARM_CHECKS,
        MARK_ALARM_MAX,
        MARK_ALARM_MIN,
        MARK_GAIN,
        MARK_OFFSET,
        MARK_FILTER,
        MARK_ROW1,
        MARK_ROW2,
        MARK_ROW3,
        MARK_ROW4,
        MARK_ROW5,
        MARK_COUNT
    };

    static constexpr int kMaxNameLength = 19;
    static constexpr int kMaxUnitLength = 9;
    static constexpr LPCSTR kChangedQuestion = "Channel settings were changed, apply modifications?";

    CXTabCtrl m_runTabs;
    CEdit m_nameEdit;
    CStatic m_rowLabels[5];  // rows 1 to 5
    CEdit m_rowEdits[5];
    CEdit m_unitEdit;
    CButton m_applyButton;
    CComboBox m_pulsesCombo;
    CStatic m_samplingRate;
    CStatic m_rateUnit;
    CListCtrl m_channelList;

    CString m_name;
    CString m_unit;
    float m_plotMin = 0.0f;
    float m_plotMax = 0.0f;
    float m_alarmMinValue = 0.0f;
    float m_alarmMaxValue = 0.0f;
    float m_gain = 0.0f;
    float m_offset = 0.0f;
    int m_filterSteps = -1;
    float m_rows[5] = {};
    CString m_rowTexts[5];

    int m_channel = 0;
    int m_viewIndex = 0;
    ViewSetProfile* m_profile = nullptr;
    CVelloranDoc* m_doc = nullptr;
    int m_shownIndex = 0;
    CDRK* m_file = nullptr;
    CImageList m_images;
    int m_listReady = 1;  // 0 while the channel list is being filled
    int m_marks[MARK_COUNT] = {};
    bool m_selectionRefused = false;  // the current click or key may not change the channel or run

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnTabChanging(NMHDR* header, LRESULT* result);
    afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnChannelChanging(NMHDR* header, LRESULT* result);
    afx_msg void OnChannelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnAlarmCheck();
    afx_msg void OnChannelNameChange();
    afx_msg void OnFieldChange(UINT id);
    afx_msg LRESULT OnRefusedInputDone(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    DRK_MEASURE* Record() const;
    int SensorCode() const;
    void ShowParameters(const DRK_MEASURE& record);
    void ApplyRows(DRK_MEASURE& record);
    void StoreNewMeasure(const DRK_MEASURE& record);
    void EnableAlarmEdits();
    void SetMark(ChangeMark mark);
    // Asks whether to apply pending changes, once per click or key; FALSE when the user cancels
    // the change of selection.
    BOOL AllowSelectionChange();
    // The question itself: Yes applies, No drops the edits; FALSE for Cancel or a failed Apply.
    BOOL AskToApplyChanges();
};
