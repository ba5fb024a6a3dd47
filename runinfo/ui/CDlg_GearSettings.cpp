/*
 * Edits the lists of drive gears, driven gears and tires kept by the inherited gear settings,
 * along with the gear count. Each list is handled through an EditedList bundle made on demand,
 * which ties the stored values to their list box, edit text, allowed range, default and save
 * method. This lets one template per action serve all three lists. Every add, set and delete saves
 * the list at once and refills its box, and the gearbox controls are disabled when the
 * application's vehicle type is 0.
 */
#include "runinfo/ui/CDlg_GearSettings.h"

#include "app/CVelloranApp.h"
#include "platform/ui/CDataExchange.h"
#include "resources/ids.h"

BEGIN_MESSAGE_MAP(CDlg_GearSettings, CDialog)
ON_BN_CLICKED(IDC_GEAR_ADD_DRIVE, OnAddDrive)
ON_BN_CLICKED(IDC_GEAR_SET_DRIVE, OnSetDrive)
ON_BN_CLICKED(IDC_GEAR_DELETE_DRIVE, OnDeleteDrive)
ON_BN_CLICKED(IDC_GEAR_ADD_DRIVEN, OnAddDriven)
ON_BN_CLICKED(IDC_GEAR_SET_DRIVEN, OnSetDriven)
ON_BN_CLICKED(IDC_GEAR_DELETE_DRIVEN, OnDeleteDriven)
ON_BN_CLICKED(IDC_GEAR_ADD_WHEEL, OnAddWheel)
ON_BN_CLICKED(IDC_GEAR_SET_WHEEL, OnSetWheel)
ON_BN_CLICKED(IDC_GEAR_DELETE_WHEEL, OnDeleteWheel)
ON_CONTROL(EN_KILLFOCUS, IDC_GEAR_COUNT, OnKillFocusGears)
END_MESSAGE_MAP()

namespace {

// The order must match m_buttons, which DoDataExchange attaches index by index.
constexpr int BUTTON_IDS[CDlg_GearSettings::BUTTON_COUNT] = {
    IDC_GEAR_ADD_DRIVE,  IDC_GEAR_SET_DRIVE,  IDC_GEAR_DELETE_DRIVE, IDC_GEAR_ADD_DRIVEN, IDC_GEAR_SET_DRIVEN,
    IDC_GEAR_DELETE_DRIVEN, IDC_GEAR_ADD_WHEEL, IDC_GEAR_SET_WHEEL, IDC_GEAR_DELETE_WHEEL,
};
// The gearbox controls: junior dragsters have a single speed.
constexpr int GEARBOX_IDS[] = {IDC_GEAR_COUNT_LABEL, IDC_GEAR_COUNT, IDC_GEAR_THIS_GEAR_LABEL, IDC_GEAR_SELECTOR};

constexpr LPCSTR SAVE_FAILED = "Cannot save inserted value \n";

} // namespace

CDlg_GearSettings::CDlg_GearSettings(CWnd* parent) : CDialog(IDD_GEAR_SETTINGS, parent) {}

void CDlg_GearSettings::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_GEAR_DRIVE_EDIT, m_strDrive);
    DDX_Text(dx, IDC_GEAR_DRIVEN_EDIT, m_strDriven);
    DDX_Text(dx, IDC_GEAR_WHEEL_EDIT, m_strWheel);
    DDX_Text(dx, IDC_GEAR_COUNT, m_strGearCount);
    DDX_Control(dx, IDC_GEAR_SELECTOR, m_comboGear);
    DDX_Control(dx, IDC_GEAR_DRIVE_LIST, m_listDrive);
    DDX_Control(dx, IDC_GEAR_DRIVEN_LIST, m_listDriven);
    DDX_Control(dx, IDC_GEAR_WHEEL_LIST, m_listWheels);
    for (int i = 0; i < BUTTON_COUNT; ++i)
        DDX_Control(dx, BUTTON_IDS[i], m_buttons[i]);
}

BOOL CDlg_GearSettings::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (theApp.GetVehicleType() == 0)
        for (int id : GEARBOX_IDS)
            if (CWnd* control = GetDlgItem(id))
                control->EnableWindow(FALSE);
    m_comboGear.AddString("Final drive");
    FillDriveList();
    FillDrivenList();
    FillWheelList();
    return TRUE;
}

// ---- the three lists

CDlg_GearSettings::EditedList<WORD> CDlg_GearSettings::DriveList()
{
    // Drive gears accept 8 to 50, with 18 as the default passed to the parser; driven gears accept
    // 50 to 100 with 80; tires accept 40.0 to 130.0 with 60.0.
    return {driveGears, m_listDrive, m_strDrive, 8, 50, 18, &CINIGearSettings::SaveDriveGears};
}

CDlg_GearSettings::EditedList<WORD> CDlg_GearSettings::DrivenList()
{
    return {drivenGears, m_listDriven, m_strDriven, 50, 100, 80, &CINIGearSettings::SaveDrivenGears};
}

CDlg_GearSettings::EditedList<float> CDlg_GearSettings::WheelList()
{
    return {tires, m_listWheels, m_strWheel, 40.0f, 130.0f, 60.0f, &CINIGearSettings::SaveTires};
}

void CDlg_GearSettings::FillDriveList() { FillList(DriveList()); }
void CDlg_GearSettings::FillDrivenList() { FillList(DrivenList()); }
void CDlg_GearSettings::FillWheelList() { FillList(WheelList()); }

void CDlg_GearSettings::OnAddDrive() { AddValue(DriveList()); }
void CDlg_GearSettings::OnSetDrive() { SetValue(DriveList()); }
void CDlg_GearSettings::OnDeleteDrive() { DeleteValue(DriveList()); }
void CDlg_GearSettings::OnAddDriven() { AddValue(DrivenList()); }
void CDlg_GearSettings::OnSetDriven() { SetValue(DrivenList()); }
void CDlg_GearSettings::OnDeleteDriven() { DeleteValue(DrivenList()); }
void CDlg_GearSettings::OnAddWheel() { AddValue(WheelList()); }
void CDlg_GearSettings::OnSetWheel() { SetValue(WheelList()); }
void CDlg_GearSettings::OnDeleteWheel() { DeleteValue(WheelList()); }

template <class T>
void CDlg_GearSettings::FillList(const EditedList<T>& list)
{
    list.box.ResetContent();
    for (INT_PTR i = 0; i < list.values.GetSize(); ++i)
        list.box.AddString(Shown(list.values[i]));
    // Selects the first entry; on an empty list nothing is selected, and the set and delete
    // actions then do nothing.
    list.box.SetCurSel(0);
}

template <class T>
void CDlg_GearSettings::Save(const EditedList<T>& list)
{
    // A failed save is only reported, and the values already changed in memory stay changed.
    if (!(this->*list.save)())
        AfxMessageBox(SAVE_FAILED, MB_OK);
}

template <class T>
void CDlg_GearSettings::AddValue(const EditedList<T>& list)
{
    UpdateData(TRUE);
    T value{};
    // A refused value stays in the edit as typed.
    if (!Parse(list.text, &value, list))
        return;
    // The edit shows the parsed value in list form, so 57.3 becomes 57.30, even when that value is
    // already listed and nothing is added.
    list.text = Shown(value);
    UpdateData(FALSE);
    if (IsListed(list.values, value))
        return;
    list.values.Add(value);
    Save(list);
    FillList(list);
}

template <class T>
void CDlg_GearSettings::SetValue(const EditedList<T>& list)
{
    UpdateData(TRUE);
    T value{};
    if (!Parse(list.text, &value, list))
        return;
    const int selected = list.box.GetCurSel();
    // A value already listed is refused even when it equals the selected entry itself.
    if (selected < 0 || selected >= list.values.GetSize() || IsListed(list.values, value))
        return;
    list.values[selected] = value;
    Save(list);
    FillList(list);
    // The edit text is set after the refill, so it shows the new value while the selection returns
    // to the first entry.
    list.text = Shown(value);
    UpdateData(FALSE);
}

template <class T>
void CDlg_GearSettings::DeleteValue(const EditedList<T>& list)
{
    // Works from the selection alone, so the edit text is not read.
    const int selected = list.box.GetCurSel();
    if (selected < 0 || selected >= list.values.GetSize())
        return;
    list.values.RemoveAt(selected);
    // An emptied list is saved empty: the next load writes the defaults again.
    Save(list);
    FillList(list);
}

void CDlg_GearSettings::OnKillFocusGears()
{
    UpdateData(TRUE);
    // The count is limited to 1 to GEARBOX_GEARS, with 4 as the default passed to the parser. The
    // field is then rewritten from gearCount, so text the parser refuses is replaced by the number
    // held.
    ParseUShortInRange(m_strGearCount, &gearCount, 1, GEARBOX_GEARS, 4);
    m_strGearCount.Format("%d", gearCount);
    UpdateData(FALSE);
}

// ---- values

BOOL CDlg_GearSettings::Parse(const CString& text, WORD* value, const EditedList<WORD>& list)
{
    return ParseUShortInRange(text, value, list.min, list.max, list.def);
}

BOOL CDlg_GearSettings::Parse(const CString& text, float* value, const EditedList<float>& list)
{
    return ParseFloatInRange(text, value, list.min, list.max, list.def);
}

bool CDlg_GearSettings::IsListed(const CSortedArray<WORD>& values, WORD value) const
{
    // Gear counts must match exactly, and Find gives -1 when the value is absent.
    return values.Find(&value) != -1;
}

// The gear chart's tolerance: 57.301 beside 57.30 would be one tab shown twice.
bool CDlg_GearSettings::IsListed(const CSortedArray<float>&, float value) const { return IsTireListed(value); }

CString CDlg_GearSettings::Shown(WORD value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

CString CDlg_GearSettings::Shown(float value)
{
    CString text;
    text.Format("%.2f", value);
    return text;
}
