#pragma once
// Reads control statements written in resource-script syntax
// (LTEXT "OK", 1002, 157, 8, 178, 12, SS_SUNKEN) into CRunTimeControl records in dialog units,
// and holds the tables that turn resource-script keywords and style names into numbers.

#include "controls/CRunTimeControl.h"
#include "platform/core/Collections.h"

using CRunTimeControlList = CList<CRunTimeControl, CRunTimeControl&>;

class CRCCtrlParser
{
public:
    // Parses `rcControls` at once when given.
    explicit CRCCtrlParser(const char* rcControls = nullptr);
    virtual ~CRCCtrlParser();

    // Empties the list, parses every statement of the text and returns the number of controls.
    virtual int ParseRCControls(const CString& rcControls);
    // Appends copies of the parsed controls to `controls`; returns the parser's count.
    int GetRCControls(CRunTimeControlList& controls) const;
    // FALSE when the statement does not begin with a keyword.
    BOOL AddRCControl(const CString& rcControl);

    // The control type (keyword row, 0..18), or -1 when the statement begins with no keyword.
    static int ParseRCControl(const CString& rcControl, CString& caption, UINT& id, CString& windowClass,
                              DWORD& style, CPoint& position, CSize& size, DWORD& exStyle, UINT& iconId);
    // The keyword the statement begins with, exactly as written; LTEXTX counts as LTEXT.
    static int GetRCControlType(const CString& rcControl);
    // The start of the next statement at or after `start`, or -1.
    static int FindNextRCControl(const CString& text, int start);
    // Keyword lookups compare the whole keyword without regard to case.
    static BOOL GetRCControlClass(const CString& keyword, CString& windowClass);
    static DWORD GetRCControlDefaultStyle(const CString& keyword);
    static DWORD GetRCStyle(const CString& styles);
    static DWORD GetRCExStyle(const CString& styles);
    static BOOL WantsClientEdge(const CString& windowClass);
    // 0 when the name is not in the table; names compare case-sensitively.
    static DWORD LookupWindowStyle(const CString& name);
    static DWORD LookupWindowExStyle(const CString& name);
    static DWORD LookupControlStyle(const CString& name);
    // The names of a "|" list, trimmed, without empty ones; returns their number.
    static int SplitStyles(const CString& styles, CStringArray& names);
    // The arguments after the keyword of a statement of `controlType`, as its layout lists them;
    // missing trailing ones are empty.
    static void ExtractArgs(const CString& rcControl, int controlType, CStringArray& args);

private:
    CRunTimeControlList m_lstControls;
};
