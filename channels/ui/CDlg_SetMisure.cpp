/*
 * A modal dialog for editing the channels of a run file: the run tabs pick the file, and the list
 * shows the profile's stored measures that the file contains, with each item's data holding the
 * file's channel index. Selecting an item loads that record into the fields through ShowChannel
 * and ShowParameters. Edits only set change marks through OnCommand and the click handlers.
 * OnApply writes back just the marked fields, recomputes the affected channels and pushes scales
 * to the profile. Leaving a channel or tab, or pressing OK, with marks still set goes through
 * AskToApplyChanges, and m_listReady mutes notifications while the list is rebuilt.
 */
#include "channels/ui/CDlg_SetMisure.h"

#include "app/CVelloranApp.h"
#include "app/CQORGestioneUtility.h"
#include "app/ui/CVelloranDoc.h"
#include "channels/CConversioneSensori.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ResourceImages.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKMisura.h"
#include "runfile/StoredText.h"
#include "runinfo/CUtilityRun.h"
#include "views/CStoredMeas.h"
#include "resources/ids.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

IMPLEMENT_DYNAMIC(CDlg_SetMisure, CDialog)

namespace {

// Rows 1 to 5 of the parameter area: their edits and labels.
constexpr int kRowEdits[5] = {IDC_SC_ROW1, IDC_SC_ROW2, IDC_SC_ROW3, IDC_SC_ROW4, IDC_SC_ROW5};
// Parallel to kRowEdits: index row - 1 gives the label and edit of parameter row 1 to 5, as
// DoDataExchange and ShowParameters use them.
constexpr int kRowLabels[5] = {IDC_SC_ROW1_LABEL, IDC_SC_ROW2_LABEL, IDC_SC_ROW3_LABEL, IDC_SC_ROW4_LABEL,
                               IDC_SC_ROW5_LABEL};
// The combo index is the filter step count itself: DDX_CBIndex exchanges the index with
// m_filterSteps, so index 3 means 3 steps.
constexpr LPCSTR kFilterChoices[] = {"0", "1", "2", "3", "4", "5"};
// Engine pulse settings are stored as the index into this list (ShowParameters selects p[0] or
// p[3], ApplyRows stores GetCurSel), so reordering or inserting entries changes the meaning of
// values already in run files.
constexpr LPCSTR kPulseChoices[] = {"/ 1", "/ 2", "/ 3", "/ 4", "/ 6", "x 2", "/ 5"};

constexpr int kChannelImageSize = 16;
// Indices into the image strip loaded from IDB_CHANNEL_IMAGES, one for measures the profile hides
// and one for shown ones.
constexpr int kImageHidden = 5;
constexpr int kImageShown = 6;
constexpr int kListColumnWidth = 190;

// Bounds for std::clamp in OnApply and IsPlotScaleValid: plot and alarm values are forced into
// [-1e6, 1e6], so typing 2e6 stores 1e6.
constexpr float kScaleLimit = 1e6f;
constexpr float kGainLimit = 1000.0f;
constexpr float kOffsetLimit = 500000.0f;
// Smallest wheel circumference, in the displayed small length unit, accepted before it is scaled
// by WheelFactor.
constexpr float kSmallestWheel = 10.0f;
constexpr float kFewestPulses = 1.0f;
// Upper cap for the code 77 row 1 divider; there is no lower cap.
constexpr float kLargestShaftDivider = 1000.0f;

// Label left on every row a sensor code does not relabel.
constexpr LPCSTR kRowNotUsed = "Parameter not used.";

// Posted when the user refused to leave the channel or run: it arrives once the click or key that
// was refused has been handled in full.
constexpr UINT WM_SC_REFUSED_INPUT_DONE = WM_APP + 1;

// The change mark each text or selection notification sets.
struct FieldMark
{
    // Control ID and notification code matched together, so a focus or other notification from the
    // same control sets no mark.
    int id;
    UINT code;
    CDlg_SetMisure::ChangeMark mark;
};
// Scanned by OnCommand; IDC_SC_PULSES and IDC_SC_ROW1 both set MARK_ROW1 because the pulses combo
// stands in for row 1 on engine-speed channels.
constexpr FieldMark kFieldMarks[] = {
    {IDC_SC_UNIT, EN_CHANGE, CDlg_SetMisure::MARK_UNIT},
    {IDC_SC_PLOT_MIN, EN_CHANGE, CDlg_SetMisure::MARK_PLOT_MIN},
    {IDC_SC_PLOT_MAX, EN_CHANGE, CDlg_SetMisure::MARK_PLOT_MAX},
    {IDC_SC_ALARM_MIN_VALUE, EN_CHANGE, CDlg_SetMisure::MARK_ALARM_MIN},
    {IDC_SC_ALARM_MAX_VALUE, EN_CHANGE, CDlg_SetMisure::MARK_ALARM_MAX},
    {IDC_SC_GAIN, EN_CHANGE, CDlg_SetMisure::MARK_GAIN},
    {IDC_SC_OFFSET, EN_CHANGE, CDlg_SetMisure::MARK_OFFSET},
    {IDC_SC_FILTER_STEPS, CBN_SELCHANGE, CDlg_SetMisure::MARK_FILTER},
    {IDC_SC_ROW1, EN_CHANGE, CDlg_SetMisure::MARK_ROW1},
    {IDC_SC_PULSES, CBN_SELCHANGE, CDlg_SetMisure::MARK_ROW1},
    {IDC_SC_ROW2, EN_CHANGE, CDlg_SetMisure::MARK_ROW2},
    {IDC_SC_ROW3, EN_CHANGE, CDlg_SetMisure::MARK_ROW3},
    {IDC_SC_ROW4, EN_CHANGE, CDlg_SetMisure::MARK_ROW4},
    {IDC_SC_ROW5, EN_CHANGE, CDlg_SetMisure::MARK_ROW5},
};

bool IsOneOf(int code, std::initializer_list<int> codes)
{
    // Linear search; the lists are a few codes long.
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Sensor families sharing a parameter layout.
bool IsWheelSpeed(int code) { return IsOneOf(code, {1, 93, 111}); }
// Codes whose rows 1 to 4 hold two curve points, all four editable and written back.
bool IsTwoPointCurve(int code) { return IsOneOf(code, {17, 18, 46, 72, 73, 74}); }
// Logger model codes for which code 77 shows and enables the row 1 shaft divider.
bool IsShaftSpeedLogger(uint32_t model) { return model == 18 || model == 70 || model == 317 || model == 318; }

// p[2] equal to PULSES_CHANGED_MARK means new pulse or wheel values are pending in p[3] and p[4],
// while p[0] and p[1] keep the old ones.
bool IsChanged(float parameter) { return parameter == PULSES_CHANGED_MARK; }

// Wheel circumferences are stored as the displayed value times this factor, and shown divided by
// it: with a factor of 10, typing 200 stores 2000.
float WheelFactor() { return theApp.GetUnitSystem()->m_smallLengthUnitMm; }

// The low 5 bits of the filter field, read as a signed 5-bit number.
int FilterStepsOf(const DRK_MEASURE& record)
{
    const int bits = record.userFilter & 0x1F;
    // Bit 4 is the sign: bits 0x1E give 30, which is 30 - 32 = -2, while 0x03 gives 3.
    return bits & 0x10 ? bits - 32 : bits;
}

bool BecomesSelected(const NMLISTVIEW& change)
{
    // True only for an item going from unselected to selected, so deselections and repeated state
    // updates do not reload the fields.
    return (change.uChanged & LVIF_STATE) && (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED);
}

bool ChangesSelection(const NMLISTVIEW& change)
{
    // True for a selection change in either direction, so even an item losing selection can
    // trigger the question.
    return (change.uChanged & LVIF_STATE) && ((change.uOldState ^ change.uNewState) & LVIS_SELECTED);
}

void SetAlarmBit(DRK_MEASURE& record, int32_t bit, bool on)
{
    // Sets or clears only the given bits and leaves the other alarm flags as they were.
    record.alarmFlags = on ? (record.alarmFlags | bit) : (record.alarmFlags & ~bit);
}

} // namespace

// Text and selection changes of the value fields are not mapped here; OnCommand turns them into
// marks through kFieldMarks.
BEGIN_MESSAGE_MAP(CDlg_SetMisure, CDialog)
ON_NOTIFY(TCN_SELCHANGING, IDC_SC_RUN_TABS, OnTabChanging)
ON_NOTIFY(TCN_SELCHANGE, IDC_SC_RUN_TABS, OnTabChanged)
ON_NOTIFY(LVN_ITEMCHANGING, IDC_SC_CHANNEL_LIST, OnChannelChanging)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_SC_CHANNEL_LIST, OnChannelChanged)
ON_BN_CLICKED(IDC_SC_APPLY, OnApply)
ON_BN_CLICKED(IDC_SC_ALARM_MIN_CHECK, OnAlarmCheck)
ON_BN_CLICKED(IDC_SC_ALARM_MAX_CHECK, OnAlarmCheck)
ON_CONTROL(EN_CHANGE, IDC_SC_CHANNEL_NAME, OnChannelNameChange)
ON_MESSAGE(WM_SC_REFUSED_INPUT_DONE, OnRefusedInputDone)
END_MESSAGE_MAP()

CDlg_SetMisure::CDlg_SetMisure(CVelloranDoc* doc, int shownIndex, int channel, int viewIndex, ViewSetProfile* profile,
                               CWnd* parent)
    : CDialog(IDD_SET_CHANNELS, parent), m_runTabs(0, DEFAULT_CHARSET), m_channel(channel < 0 ? 0 : channel),
      m_viewIndex(viewIndex), m_profile(profile), m_doc(doc), m_shownIndex(shownIndex)
{
}

// DDX_Text on m_rowTexts also writes the row labels, so one UpdateData(FALSE) refreshes labels and
// values together; a float that fails to parse makes UpdateData(TRUE) return FALSE, which stops
// OnApply.
void CDlg_SetMisure::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SC_RUN_TABS, m_runTabs);
    DDX_Control(dx, IDC_SC_CHANNEL_NAME, m_nameEdit);
    for (int row = 0; row < 5; ++row) {
        DDX_Control(dx, kRowLabels[row], m_rowLabels[row]);
        DDX_Control(dx, kRowEdits[row], m_rowEdits[row]);
    }
    DDX_Control(dx, IDC_SC_UNIT, m_unitEdit);
    DDX_Control(dx, IDC_SC_APPLY, m_applyButton);
    DDX_Control(dx, IDC_SC_PULSES, m_pulsesCombo);
    DDX_Control(dx, IDC_SC_SAMPLING_RATE, m_samplingRate);
    DDX_Control(dx, IDC_SC_RATE_UNIT, m_rateUnit);
    DDX_Control(dx, IDC_SC_CHANNEL_LIST, m_channelList);

    DDX_Text(dx, IDC_SC_CHANNEL_NAME, m_name);
    DDX_Text(dx, IDC_SC_UNIT, m_unit);
    DDX_Text(dx, IDC_SC_PLOT_MIN, m_plotMin);
    DDX_Text(dx, IDC_SC_PLOT_MAX, m_plotMax);
    DDX_Text(dx, IDC_SC_ALARM_MIN_VALUE, m_alarmMinValue);
    DDX_Text(dx, IDC_SC_ALARM_MAX_VALUE, m_alarmMaxValue);
    DDX_Text(dx, IDC_SC_GAIN, m_gain);
    DDX_Text(dx, IDC_SC_OFFSET, m_offset);
    DDX_CBIndex(dx, IDC_SC_FILTER_STEPS, m_filterSteps);
    for (int row = 0; row < 5; ++row) {
        DDX_Text(dx, kRowEdits[row], m_rows[row]);
        DDX_Text(dx, kRowLabels[row], m_rowTexts[row]);
    }
}

BOOL CDlg_SetMisure::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Row 1 takes the place of the pulses combo, which only engine-speed channels show.
    CRect comboRect;
    m_pulsesCombo.GetWindowRect(&comboRect);
    ScreenToClient(&comboRect);
    // Row 1's edit and the pulses combo share one rectangle so ShowParameters can swap them by
    // showing one and hiding the other.
    m_rowEdits[0].MoveWindow(&comboRect);
    m_pulsesCombo.ShowWindow(SW_HIDE);
    m_nameEdit.SetLimitText(kMaxNameLength);
    for (LPCSTR choice : kFilterChoices)
        SendDlgItemMessage(IDC_SC_FILTER_STEPS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
    for (LPCSTR choice : kPulseChoices)
        m_pulsesCombo.AddString(choice);

    // White pixels of the strip become transparent through the mask.
    m_images.Create(kChannelImageSize, kChannelImageSize, ILC_COLOR24 | ILC_MASK, 0, 1);
    CBitmap strip;
    if (strip.Attach(platform::ui::LoadResourceBitmap(IDB_CHANNEL_IMAGES)))
        m_images.Add(&strip, RGB(255, 255, 255));
    m_channelList.SetImageList(&m_images, LVSIL_SMALL);

    // Tabs must be filled before the list, because FillChannelList asks the tab control for the
    // file.
    m_doc->FillRunTabs(&m_runTabs, m_shownIndex);
    FillChannelList();
    GotoDlgCtrl(&m_channelList);
    // FALSE because focus was already put on the channel list by GotoDlgCtrl.
    return FALSE;
}

// Rebuilds the list for the file of the run tabs, in the profile's order, skipping stored measures
// the file lacks; the item that reaches selection drives ShowChannel through OnChannelChanged.
void CDlg_SetMisure::FillChannelList()
{
    m_file = m_doc->GetFileOfRunTab(&m_runTabs, 0);
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    // The single column is added only on the first fill; refills reuse it.
    if (!m_channelList.GetColumn(0, &column))
        m_channelList.InsertColumn(0, "", LVCFMT_LEFT, kListColumnWidth);
    // Zero while items are deleted and inserted, so the change notifications these cause neither
    // ask the user nor load a channel.
    m_listReady = 0;
    m_channelList.DeleteAllItems();
    int currentItem = -1;
    if (m_file) {
        for (int position = 0; position < m_profile->GetStoredMeasCount(m_viewIndex); ++position) {
            const CStoredMeas* stored = m_profile->GetStoredMeasAt(m_viewIndex, position);
            // A negative result means the file has no measure of that name, so no item is added.
            const int channel = m_file->FindMeasure(stored->nome);
            if (channel < 0)
                continue;
            const int item = m_channelList.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, m_channelList.GetItemCount(),
                                                      stored->nome, 0, 0, stored->IsShown() ? kImageShown : kImageHidden,
                                                      channel);
            if (channel == m_channel)
                currentItem = item;
        }
    }
    m_listReady = 1;
    if (m_channelList.GetItemCount() > 0) {
        // Falls back to the first item when m_channel is not listed; its selection then replaces
        // m_channel. An empty list selects nothing.
        const int item = currentItem >= 0 ? currentItem : 0;
        m_channelList.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_channelList.EnsureVisible(item, FALSE);
    }
}

// Null when no run file is open, and every caller returns early on null.
DRK_MEASURE* CDlg_SetMisure::Record() const { return m_file ? m_file->GetMeasureRecord(m_channel) : nullptr; }

int CDlg_SetMisure::SensorCode() const
{
    const DRK_MEASURE* record = Record();
    // -1 stands for no record.
    return record ? record->sensorCode : -1;
}

void CDlg_SetMisure::OnChannelChanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (!m_listReady || !BecomesSelected(*change))
        return;
    m_channel = static_cast<int>(m_channelList.GetItemData(change->iItem));
    ShowChannel();
}

// Plot scale and alarm settings come from the profile entry with the same name, when one exists;
// the gain, offset, filter, unit and parameters come from the run file record.
void CDlg_SetMisure::ShowChannel()
{
    DRK_MEASURE* record = Record();
    if (!record)
        return;
    CString name = StoredTextToString(record->name);
    if (const CStoredMeas* stored = m_profile->FindStoredMeas(m_viewIndex, name)) {
        m_plotMin = stored->iniz;
        m_plotMax = stored->fine;
        CheckDlgButton(IDC_SC_ALARM_MIN_CHECK, stored->b_al_min ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_SC_ALARM_MAX_CHECK, stored->b_al_max ? BST_CHECKED : BST_UNCHECKED);
        m_alarmMinValue = stored->al_min;
        m_alarmMaxValue = stored->al_max;
    }
    EnableAlarmEdits();
    for (int id : {IDC_SC_PLOT_MIN, IDC_SC_PLOT_MAX, IDC_SC_GAIN, IDC_SC_OFFSET, IDC_SC_FILTER_STEPS})
        GetDlgItem(id)->EnableWindow(TRUE);

    m_name = name;
    m_unit = m_file->GetMeasureUnitText(m_channel);
    // The unit edit is enabled only when the unit text the file reports equals the unit bytes
    // stored in the record; ShowParameters may still disable it for the sensor code.
    const bool plainUnit =
        m_unit == StoredBytesToString(reinterpret_cast<const char*>(record->unit), sizeof record->unit);
    m_unitEdit.EnableWindow(plainUnit);
    m_gain = record->gain;
    m_offset = record->offset;
    m_filterSteps = FilterStepsOf(*record);
    CString rate;
    if (const DRK_MEASURE_RT* runtime = m_file->GetMeasureRuntime(m_channel))
        rate.Format("%d", runtime->frequencyHz);
    m_samplingRate.SetWindowText(rate);

    ShowParameters(*record);
    // Pushes every member into its control at once, after ShowParameters has filled the rows and
    // their labels.
    UpdateData(FALSE);
}

// Every row first shows its raw parameter as disabled and unused; each sensor code branch then
// relabels the rows it knows and enables those ApplyRows writes back.
void CDlg_SetMisure::ShowParameters(const DRK_MEASURE& record)
{
    m_pulsesCombo.ShowWindow(SW_HIDE);
    m_rowEdits[0].ShowWindow(SW_SHOW);
    const float* p = record.params;
    for (int row = 0; row < 5; ++row) {
        m_rowEdits[row].EnableWindow(FALSE);
        m_rowLabels[row].EnableWindow(FALSE);
        m_rows[row] = p[row];
        m_rowTexts[row] = kRowNotUsed;
    }
    auto row = [this](int number, LPCSTR label, float value) {
        m_rowTexts[number - 1] = label;
        m_rows[number - 1] = value;
    };
    auto enable = [this](std::initializer_list<int> rows) {
        for (int number : rows) {
            m_rowEdits[number - 1].EnableWindow(TRUE);
            m_rowLabels[number - 1].EnableWindow(TRUE);
        }
    };
    const int code = record.sensorCode;
    // When pending values exist, the rows show those from p[3] and p[4], row 3 reads 1 and the old
    // values appear in rows 4 and 5.
    const bool changed = IsChanged(p[2]);
    bool unitEditable = true;
    if (code == 0) {
        m_rowEdits[0].ShowWindow(SW_HIDE);
        m_pulsesCombo.ShowWindow(SW_SHOW);
        // The combo index is the stored pulse setting: p[3] when a change is pending, otherwise
        // p[0].
        m_pulsesCombo.SetCurSel(static_cast<int>(changed ? p[3] : p[0]));
        m_rowTexts[0] = "Number of pulses per engine revolution";
        row(2, "Max RPM value", p[1]);
        row(3, "Modified value", changed ? 1.0f : p[2]);
        if (changed)
            row(4, "Old value for RPM pulses", p[0]);
        m_pulsesCombo.EnableWindow(TRUE);
        m_rowLabels[0].EnableWindow(TRUE);
        unitEditable = false;
    } else if (IsWheelSpeed(code)) {
        const float wheel = WheelFactor();
        // Shown divided by WheelFactor: a stored 2000 with a factor of 10 reads 200.
        row(1, GetWheelLabel(), (changed ? p[3] : p[0]) / wheel);
        if (changed)
            row(2, "Number of magnets (or teeth) per revolution", p[4]);
        else
            row(2, "Number of magnets (or teeth) per revolution:", p[1]);
        row(3, "Modified value", changed ? 1.0f : p[2]);
        if (changed) {
            row(4, "Old value for wheel circumference", p[0] / wheel);
            row(5, "Old value for magnets number", p[1]);
        }
        enable({1, 2});
        unitEditable = false;
    } else if (code == 7) {
        row(1, "ADC zero value", p[0]);
        row(2, "Top value", p[1]);
        row(3, "ADC top value", p[2]);
        enable({2});
    } else if (code == 8) {
        row(1, "ADC zero value", p[0]);
        row(2, "ADC bottom value", p[1]);
        row(3, "Bottom value", p[2]);
        row(4, "ADC top value", p[3]);
        row(5, "Top value", p[4]);
        // Only the bottom and top values are editable; ApplyRows keeps bottom at or below 0 and
        // top at or above 0.
        enable({3, 5});
    } else if (IsOneOf(code, {10, 11, 42, 78, 79})) {
        row(1, "ADC zero value", p[0]);
        unitEditable = false;
    } else if (IsTwoPointCurve(code)) {
        row(1, "X (0)", p[0]);
        row(2, "Y (0)", p[1]);
        row(3, "X (1)", p[2]);
        row(4, "Y (1)", p[3]);
        enable({1, 2, 3, 4});
    } else if (IsOneOf(code, {19, 20, 70})) {
        row(1, "Multiply factor", p[0]);
        enable({1});
    } else if (code == 30) {
        row(1, "ADC zero value", p[0]);
        row(2, "Total potentiometer travel", p[1]);
        row(3, "SENSOR total travel counts", p[2]);
        enable({2});
    } else if (code == 38) {
        row(1, "ADC zero value", p[0]);
        row(2, "Top value pressure sensor [bar]", p[1]);
        row(3, "SENSOR top value", p[2]);
        row(4, "Multiply factor", p[3]);
        enable({2, 4});
        unitEditable = false;
    } else if (code == 77) {
        // Only the listed logger models get the divider label; otherwise row 1 keeps the not-used
        // label, though its value is still p[0].
        const bool dividerShown = IsShaftSpeedLogger(m_file->GetDevice().modelCode);
        if (dividerShown)
            m_rowTexts[0] = "Shaft RPM divider for Speed:";
        row(2, "Number of pulses per shaft revolution:", changed ? p[4] : p[1]);
        row(3, "Modified value", changed ? 1.0f : p[2]);
        if (changed)
            row(5, "Old value for shaft pulses", p[1]);
        enable({2});
        if (dividerShown)
            enable({1});
        unitEditable = false;
    } else if (code == 86) {
        // Coefficients are shown but none is enabled, so they are read only here.
        static constexpr LPCSTR kCoefficients[5] = {"0th curve coefficient", "1st curve coefficient",
                                                    "2nd curve coefficient", "3rd curve coefficient",
                                                    "4th curve coefficient"};
        for (int number = 1; number <= 5; ++number)
            row(number, kCoefficients[number - 1], p[number - 1]);
    } else if (code == 90) {
        // Ten gear values, two per row; the values themselves are not edited here.
        int gears[GEAR_VALUES];
        // GearValues derives the ten values from the parameters; each row label shows two of them,
        // as in "[2] 40 - [3] 55", and the row value is zeroed.
        GearValues(record.params, gears);
        for (int number = 0; number < 5; ++number) {
            m_rowTexts[number].Format("[%d] %d - [%d] %d", 2 * number, gears[2 * number], 2 * number + 1,
                                      gears[2 * number + 1]);
            m_rows[number] = 0.0f;
        }
        unitEditable = false;
    } else if (code == 999) {
        // Shown only; neither row is enabled.
        row(1, "Minimum value", p[0]);
        row(2, "Maximum value", p[1]);
    } else {
        unitEditable = false;
    }
    // Only ever disables here; whether the edit is enabled at all is decided earlier in
    // ShowChannel.
    if (!unitEditable)
        m_unitEdit.EnableWindow(FALSE);
}

CString CDlg_SetMisure::GetWheelLabel()
{
    // The unit's bracketed name comes from the application's unit system, so the label follows it.
    return "Wheel circumference " + theApp.GetUnitSystem()->m_smallLengthUnitBracketed + ":";
}

bool CDlg_SetMisure::HasChanges() const
{
    // Any nonzero mark counts; OnApply and AskToApplyChanges clear them all at once.
    return std::any_of(std::begin(m_marks), std::end(m_marks), [](int mark) { return mark != 0; });
}

void CDlg_SetMisure::SetMark(ChangeMark mark)
{
    m_marks[mark] = 1;
    // Apply is enabled by the first mark and disabled again only once the marks are cleared.
    m_applyButton.EnableWindow(TRUE);
}

BOOL CDlg_SetMisure::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    for (const FieldMark& field : kFieldMarks) {
        // Every matching table entry is checked; a notification arriving while the list is being
        // rebuilt sets nothing.
        if (field.id == id && field.code == code && m_listReady)
            SetMark(field.mark);
    }
    // The base class still routes the command, so mapped handlers run as well.
    return CDialog::OnCommand(wParam, lParam);
}

void CDlg_SetMisure::EnableAlarmEdits()
{
    // Each alarm value edit follows its check box.
    GetDlgItem(IDC_SC_ALARM_MIN_VALUE)->EnableWindow(IsDlgButtonChecked(IDC_SC_ALARM_MIN_CHECK) == BST_CHECKED);
    GetDlgItem(IDC_SC_ALARM_MAX_VALUE)->EnableWindow(IsDlgButtonChecked(IDC_SC_ALARM_MAX_CHECK) == BST_CHECKED);
}

void CDlg_SetMisure::OnAlarmCheck()
{
    // One mark covers both check boxes; OnApply rewrites both alarm bits from them.
    SetMark(MARK_ALARM_CHECKS);
    EnableAlarmEdits();
}

void CDlg_SetMisure::OnChannelNameChange()
{
    if (!m_listReady)
        return;
    // The name mark is set before the text is cleaned, so any keystroke marks the name.
    SetMark(MARK_NAME);
    CString typed;
    m_nameEdit.GetWindowText(typed);
    CString cleaned = typed;
    // Characters RemoveForbiddenNameChars strips are dropped as they are typed.
    RemoveForbiddenNameChars(cleaned);
    if (cleaned != typed) {
        m_name = cleaned;
        // Setting the text raises a new EN_CHANGE; that pass finds nothing left to remove, so it
        // does not repeat.
        m_nameEdit.SetWindowText(cleaned);
        // Caret goes to the end, since the rewrite would otherwise move it.
        m_nameEdit.SetSel(cleaned.GetLength(), cleaned.GetLength());
    }
}

void CDlg_SetMisure::OnApply()
{
    DRK_MEASURE* record = Record();
    // A field that fails to parse aborts with every mark kept, so nothing is written.
    if (!record || !UpdateData(TRUE))
        return;
    auto marked = [this](ChangeMark mark) { return m_marks[mark] != 0; };
    // The scale is checked before anything is written, so a refused scale leaves the record
    // untouched and the marks set.
    if ((marked(MARK_PLOT_MIN) || marked(MARK_PLOT_MAX)) && !IsPlotScaleValid())
        return;
    if (marked(MARK_NAME)) {
        CUtilityRun::StoreText(record->name, sizeof record->name, m_name);
        // Read back so m_name is the text the record actually holds, which is what the profile is
        // searched for.
        m_name = StoredTextToString(record->name);
        if (!m_profile->FindStoredMeas(m_viewIndex, m_name))
            StoreNewMeasure(*record);
    }
    if (marked(MARK_UNIT))
        CUtilityRun::StoreText(reinterpret_cast<char*>(record->unit), sizeof record->unit, m_unit);
    if (marked(MARK_PLOT_MAX)) {
        // Each scale or alarm write calls UpdateProfileScale, which copies all current scale and
        // alarm values of the record into the profile.
        record->plotMax = std::clamp(m_plotMax, -kScaleLimit, kScaleLimit);
        UpdateProfileScale();
    }
    if (marked(MARK_PLOT_MIN)) {
        record->plotMin = std::clamp(m_plotMin, -kScaleLimit, kScaleLimit);
        UpdateProfileScale();
    }
    if (marked(MARK_ALARM_CHECKS)) {
        // Bit 0x10 is the upper alarm and 0x01 the lower one.
        SetAlarmBit(*record, 0x10, IsDlgButtonChecked(IDC_SC_ALARM_MAX_CHECK) == BST_CHECKED);
        SetAlarmBit(*record, 0x01, IsDlgButtonChecked(IDC_SC_ALARM_MIN_CHECK) == BST_CHECKED);
        UpdateProfileScale();
    }
    if (marked(MARK_ALARM_MIN)) {
        record->alarmLow = std::clamp(m_alarmMinValue, -kScaleLimit, kScaleLimit);
        UpdateProfileScale();
    }
    if (marked(MARK_ALARM_MAX)) {
        record->alarmHigh = std::clamp(m_alarmMaxValue, -kScaleLimit, kScaleLimit);
        UpdateProfileScale();
    }
    if (marked(MARK_GAIN)) {
        record->gain = std::clamp(m_gain, -kGainLimit, kGainLimit);
        RecomputeChannels();
    }
    if (marked(MARK_OFFSET)) {
        record->offset = std::clamp(m_offset, -kOffsetLimit, kOffsetLimit);
        RecomputeChannels();
    }
    if (marked(MARK_FILTER)) {
        // Only the low 5 bits change: 0x0124 with 3 steps becomes 0x0103.
        record->userFilter = static_cast<uint16_t>((record->userFilter & ~0x1F) | (m_filterSteps & 0x1F));
        RecomputeChannels();
    }
    // Parameter rows are written last, after gain, offset and filter.
    ApplyRows(*record);

    // Marks are still set here, so any marked field, written or not, flags the file as modified
    // and refreshes the views.
    if (HasChanges()) {
        m_file->SetModified(1);
        m_doc->UpdateChannelViews();
    }
    std::fill(std::begin(m_marks), std::end(m_marks), 0);
    // Reloads the channel so the fields show the clamped and converted values that were stored.
    ShowChannel();
    m_applyButton.EnableWindow(FALSE);
}

// Each marked row is written only for the codes that use it, then recomputed; a marked row a code
// ignores still triggers a recompute.
void CDlg_SetMisure::ApplyRows(DRK_MEASURE& record)
{
    float* p = record.params;
    const int code = record.sensorCode;
    const float wheel = WheelFactor();
    if (m_marks[MARK_ROW1]) {
        if (code == 0) {
            const int pulses = m_pulsesCombo.GetCurSel();
            if (pulses >= 0 && pulses < static_cast<int>(std::size(kPulseChoices))) {
                // Choosing the original setting again drops the pending change; any other index is
                // kept as pending in p[3].
                if (pulses == static_cast<int>(p[0])) {
                    p[2] = 0.0f;
                } else {
                    p[2] = PULSES_CHANGED_MARK;
                    p[3] = static_cast<float>(pulses);
                }
            }
        } else if (IsWheelSpeed(code)) {
            // Floored in display units before scaling: with a factor of 10, typing 5 stores 100 in
            // p[3].
            const float circumference = std::max(m_rows[0], kSmallestWheel);
            if (!IsChanged(p[2]))
                p[4] = p[1];
            p[2] = PULSES_CHANGED_MARK;
            p[3] = circumference * wheel;
        } else if (IsTwoPointCurve(code) || IsOneOf(code, {19, 20, 70})) {
            p[0] = m_rows[0];
        } else if (code == 77) {
            p[0] = std::min(m_rows[0], kLargestShaftDivider);
        }
        RecomputeChannels();
    }
    if (m_marks[MARK_ROW2]) {
        if (IsWheelSpeed(code) || code == 77) {
            // Floored at 1 and truncated: 2.7 stores 2, and 0 stores 1.
            const float pulses = std::max(m_rows[1], kFewestPulses);
            if (!IsChanged(p[2]))
                p[3] = p[0];
            p[2] = PULSES_CHANGED_MARK;
            p[4] = std::trunc(pulses);
        } else if (IsOneOf(code, {7, 30, 38}) || IsTwoPointCurve(code)) {
            p[1] = m_rows[1];
        }
        RecomputeChannels();
    }
    if (m_marks[MARK_ROW3]) {
        if (code == 8)
            p[2] = m_rows[2] < 0.0f ? m_rows[2] : 0.0f;
        else if (IsTwoPointCurve(code))
            p[2] = m_rows[2];
        RecomputeChannels();
    }
    if (m_marks[MARK_ROW4]) {
        if (IsTwoPointCurve(code) || code == 38)
            p[3] = m_rows[3];
        RecomputeChannels();
    }
    if (m_marks[MARK_ROW5]) {
        if (code == 8)
            p[4] = m_rows[4] > 0.0f ? m_rows[4] : 0.0f;
        RecomputeChannels();
    }
}

void CDlg_SetMisure::StoreNewMeasure(const DRK_MEASURE& record)
{
    // The new profile entry copies the record's scale, alarms and shown state; axes start
    // overlapped and mixed.
    CStoredMeas stored;
    stored.nome = m_name;
    stored.fmt = m_file->GetMeasureFormat(m_channel);
    stored.iniz = record.plotMin;
    stored.fine = record.plotMax;
    stored.al_min = record.alarmLow;
    stored.al_max = record.alarmHigh;
    stored.b_al_min = IsLowerAlarmOn(record) ? 1 : 0;
    stored.b_al_max = IsUpperAlarmOn(record) ? 1 : 0;
    stored.shown = record.shown != 0 ? 1 : 0;
    stored.axOvlpd = 1;
    stored.axMixed = 1;
    if (const DRK_MEASURE_RT* runtime = m_file->GetMeasureRuntime(m_channel))
        stored.nMixed = runtime->mixedPane;
    m_profile->StoreMeasure(m_viewIndex, m_name, &stored);
}

void CDlg_SetMisure::RecomputeChannels()
{
    // The edited channel is recomputed first, then the derived ones that may depend on it.
    m_file->ComputeMeasure(m_channel, 0);
    // Twice, so that math channels built on later math channels see their new values.
    for (int pass = 0; pass < 2; ++pass) {
        // Channels from the logged count up to the total are the derived ones, and only those
        // flagged as math are recomputed.
        for (int channel = m_file->GetLoggedMeasureCount(); channel < m_file->GetMeasureCount(); ++channel) {
            if (m_file->GetMeasureRecord(channel)->mathFlag)
                m_file->ComputeMeasure(channel, 0);
        }
    }
}

void CDlg_SetMisure::UpdateProfileScale()
{
    const DRK_MEASURE* record = Record();
    if (!record)
        return;
    // Looked up by the record's name, so it must run after any rename has been stored.
    m_profile->SetMeasureScale(m_viewIndex, StoredTextToString(record->name), record->plotMin, record->plotMax,
                               IsLowerAlarmOn(*record), IsUpperAlarmOn(*record), record->alarmLow, record->alarmHigh);
}

// A scale whose Min is not below its Max turns the graph upside down and loses its tick labels:
// refused with the field named, the marks kept so that OK stays open.
bool CDlg_SetMisure::IsPlotScaleValid()
{
    // Compares the clamped values, the ones that would be stored: Min 5 with Max 5 is refused, and
    // so are -2e6 with -1.5e6, since both become -1e6.
    const float low = std::clamp(m_plotMin, -kScaleLimit, kScaleLimit);
    const float high = std::clamp(m_plotMax, -kScaleLimit, kScaleLimit);
    if (low < high)
        return true;
    CString text;
    text.Format("Plotting scale: Min (%g) must be lower than Max (%g).", static_cast<double>(low),
                static_cast<double>(high));
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    if (CWnd* field = GetDlgItem(IDC_SC_PLOT_MIN))
        GotoDlgCtrl(field);
    return false;
}

void CDlg_SetMisure::OnOK()
{
    OnApply();
    // The dialog closes only when the apply cleared the marks; a refused scale keeps it open for
    // correction.
    if (!HasChanges())
        CDialog::OnOK();
}

BOOL CDlg_SetMisure::AllowSelectionChange()
{
    // One click or key can report its change of selection in several notifications (the old item
    // losing it, even more than once, the new one gaining it): the first asks, and a refusal
    // stands, unasked, for the rest of that input.
    if (m_selectionRefused)
        return FALSE;
    // Asks the user, or lets the change through at once when nothing is marked.
    if (AskToApplyChanges())
        return TRUE;
    m_selectionRefused = true;
    // Posted, not sent, so the reset arrives only after the refused click or key has delivered all
    // its notifications.
    PostMessage(WM_SC_REFUSED_INPUT_DONE);
    return FALSE;
}

LRESULT CDlg_SetMisure::OnRefusedInputDone(WPARAM, LPARAM)
{
    // Clears the refusal so the next input asks again.
    m_selectionRefused = false;
    return 0;
}

BOOL CDlg_SetMisure::AskToApplyChanges()
{
    if (!HasChanges())
        return TRUE;
    switch (AfxMessageBox(kChangedQuestion, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    // Allowed only when applying cleared the marks; a refused scale keeps the user on the channel.
    case IDYES:
        OnApply();
        return !HasChanges();
    case IDNO:
        // The edits are dropped: kept, they would be written into the next channel or run file.
        std::fill(std::begin(m_marks), std::end(m_marks), 0);
        m_applyButton.EnableWindow(FALSE);
        return TRUE;
    default:
        // Cancel or closing the box blocks the change.
        return FALSE;
    }
}

// A nonzero result keeps the current tab.
void CDlg_SetMisure::OnTabChanging(NMHDR*, LRESULT* result) { *result = AllowSelectionChange() ? 0 : 1; }

void CDlg_SetMisure::OnTabChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The new tab's file is loaded, with its list rebuilt and a channel selected.
    FillChannelList();
}

void CDlg_SetMisure::OnChannelChanging(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // Notifications from the list rebuild are neither asked about nor refused.
    if (!m_listReady)
        return;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // A nonzero result keeps the current selection.
    if (ChangesSelection(*change))
        *result = AllowSelectionChange() ? 0 : 1;
}
