#pragma once
// "Gear settings": edits the drive sprocket, driven sprocket and wheel lists of the gear settings
// file. Every Add, Set and Delete writes the changed list to the file at once; the gearbox controls
// are shown but disabled for junior dragsters, and the gear count is kept in memory only.

#include "platform/ui/CDialog.h"
#include "platform/ui/controls/CButton.h"
#include "platform/ui/controls/CComboBox.h"
#include "platform/ui/controls/CListBox.h"
#include "runinfo/CINIGearSettings.h"

class CDlg_GearSettings : public CDialog, public CINIGearSettings
{
public:
    explicit CDlg_GearSettings(CWnd* parent = nullptr);

    void FillDriveList();
    void FillDrivenList();
    void FillWheelList();

    CString m_strDrive;
    CString m_strDriven;
    CString m_strWheel;
    CString m_strGearCount;
    CComboBox m_comboGear;
    CListBox m_listDrive;
    CListBox m_listDriven;
    CListBox m_listWheels;
    static constexpr int BUTTON_COUNT = 9;
    CButton m_buttons[BUTTON_COUNT];

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    afx_msg void OnAddDrive();
    afx_msg void OnSetDrive();
    afx_msg void OnDeleteDrive();
    afx_msg void OnAddDriven();
    afx_msg void OnSetDriven();
    afx_msg void OnDeleteDriven();
    afx_msg void OnAddWheel();
    afx_msg void OnSetWheel();
    afx_msg void OnDeleteWheel();
    afx_msg void OnKillFocusGears();
    DECLARE_MESSAGE_MAP()

private:
    // One of the three edited lists: its values, what shows them, the accepted range and its save.
    template <class T>
    struct EditedList
    {
        CSortedArray<T>& values;
        CListBox& box;
        CString& text;
        T min;
        T max;
        T def;
        BOOL (CINIGearSettings::*save)();
    };
    EditedList<WORD> DriveList();
    EditedList<WORD> DrivenList();
    EditedList<float> WheelList();

    template <class T>
    void AddValue(const EditedList<T>& list);
    template <class T>
    void SetValue(const EditedList<T>& list);
    template <class T>
    void DeleteValue(const EditedList<T>& list);
    template <class T>
    void FillList(const EditedList<T>& list);
    // Saves the list; a failure is reported.
    template <class T>
    void Save(const EditedList<T>& list);

    BOOL Parse(const CString& text, WORD* value, const EditedList<WORD>& list);
    BOOL Parse(const CString& text, float* value, const EditedList<float>& list);
    bool IsListed(const CSortedArray<WORD>& values, WORD value) const;
    bool IsListed(const CSortedArray<float>& values, float value) const;
    static CString Shown(WORD value);
    static CString Shown(float value);
};
