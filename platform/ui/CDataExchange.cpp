/*
 * Carries dialog data exchange. Each DDX_ function prepares its control, then on load writes the
 * member into the control and on save reads the control back, parsing and range-checking numbers.
 * Any failure shows a prompt from the layer's string table; Fail then focuses the last prepared
 * control and throws CUserException, which UpdateData catches to return FALSE. The DDV_ checks act
 * on the value the preceding DDX_ call just saved and on the control it prepared, so each must
 * follow its DDX_ call.
 */
#include "platform/ui/CDataExchange.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/TextEncoding.h"
#include "platform/ui/CommonDialogLoop.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ResourceTable.h"

IMPLEMENT_DYNAMIC(CUserException, CSimpleException)

void AfxThrowUserException() { throw new CUserException(); }

namespace {

// The class library's prompt ids (the layer's string table).
constexpr UINT AFX_IDP_PARSE_INT = 0xF110, AFX_IDP_PARSE_REAL = 0xF111, AFX_IDP_PARSE_INT_RANGE = 0xF112,
               AFX_IDP_PARSE_REAL_RANGE = 0xF113, AFX_IDP_PARSE_STRING_SIZE = 0xF114,
               AFX_IDP_PARSE_BYTE = 0xF116, AFX_IDP_PARSE_UINT = 0xF117;

// Fills in up to two inserts of the prompt, such as the limits of a range.
std::string Prompt(UINT id, const std::string& first = {}, const std::string& second = {})
{
    return platform::ui::LayerString(id, first, second);
}

// Never returns: Fail throws after the message box is closed.
[[noreturn]] void FailWith(CDataExchange* dx, const std::string& prompt)
{
    AfxMessageBox(prompt.c_str(), MB_ICONEXCLAMATION);
    dx->Fail();
}

std::string TextOf(HWND control)
{
    int length = GetWindowTextLength(control);
    // One extra byte for the terminator; the string is then cut to what was actually copied, or
    // emptied when the copy failed.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = GetWindowText(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

// Blanks around the number are allowed, anything else fails.
bool OnlyBlanks(const char* rest)
{
    while (*rest == ' ' || *rest == '\t')
        ++rest;
    return *rest == '\0';
}

// strtoll skips leading blanks and trailing ones are allowed; e.g. " 42 " gives 42, while "42a",
// "" or a number outside the long long range (errno set) fail before the limits are checked.
bool ParseSigned(const std::string& text, long long minimum, long long maximum, long long& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(start, &end, 10);
    return end != start && errno == 0 && OnlyBlanks(end) && value >= minimum && value <= maximum;
}

bool ParseReal(const std::string& text, double& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = std::strtod(start, &end);
    // Infinities and NaN are refused too, so "inf" fails.
    return end != start && errno == 0 && OnlyBlanks(end) && std::isfinite(value);
}

template <class T>
void IntegerText(CDataExchange* dx, int id, T& value, long long minimum, long long maximum, UINT prompt)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        SetWindowText(control, std::to_string(static_cast<long long>(value)).c_str());
        return;
    }
    long long parsed = 0;
    if (!ParseSigned(TextOf(control), minimum, maximum, parsed))
        FailWith(dx, Prompt(prompt));
    // The cast comes only after the range check, so the parsed value fits T.
    value = static_cast<T>(parsed);
}

template <class T>
void RealText(CDataExchange* dx, int id, T& value, int digits)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        char text[64];
        // Uses %g with the type's significant digits: FLT_DIG for float, DBL_DIG for double.
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        SetWindowText(control, text);
        return;
    }
    double parsed = 0;
    // Rejects magnitudes beyond T's maximum; e.g. "1e39" parses as a double but lies above the
    // float maximum, so a float member fails.
    if (!ParseReal(TextOf(control), parsed) || std::fabs(parsed) > static_cast<double>(std::numeric_limits<T>::max()))
        FailWith(dx, Prompt(AFX_IDP_PARSE_REAL));
    value = static_cast<T>(parsed);
}

std::string Number(double v)
{
    char text[64];
    // Shows the limits in range prompts with DBL_DIG significant digits.
    std::snprintf(text, sizeof text, "%.*g", DBL_DIG, v);
    return text;
}

void SelectionIndex(CDataExchange* dx, int id, int& index, UINT getMessage, UINT setMessage)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(SendMessage(control, getMessage, 0, 0));
    else
        SendMessage(control, setMessage, static_cast<WPARAM>(index), 0);
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id);
    m_idLastControl = control;
    // Reset so that Fail does not select the text of a control that is not an edit.
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // Focus moves only while saving, and only when the control still exists; an edit's whole text
    // is then selected (0 to -1).
    if (m_bSaveAndValidate && m_idLastControl && ::IsWindow(m_idLastControl)) {
        ::SetFocus(m_idLastControl);
        if (m_bEditLastControl)
            ::SendMessage(m_idLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

// Only CUserException is caught; anything else thrown by DoDataExchange propagates out of
// UpdateData.
BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
        return TRUE;
    } catch (CUserException* e) {
        e->Delete();  // the user was told already
        return FALSE;
    }
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = TextOf(control).c_str();
    else
        SetWindowText(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { IntegerText(dx, id, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT); }
// long is limited to the 32-bit range, the same as int.
void DDX_Text(CDataExchange* dx, int id, long& value) { IntegerText(dx, id, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* dx, int id, short& value) { IntegerText(dx, id, value, INT16_MIN, INT16_MAX, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { IntegerText(dx, id, value, 0, UINT32_MAX, AFX_IDP_PARSE_UINT); }
// E.g. "300" in a BYTE field is outside 0..255 and shows the byte prompt.
void DDX_Text(CDataExchange* dx, int id, BYTE& value) { IntegerText(dx, id, value, 0, 255, AFX_IDP_PARSE_BYTE); }
void DDX_Text(CDataExchange* dx, int id, float& value) { RealText(dx, id, value, FLT_DIG); }
void DDX_Text(CDataExchange* dx, int id, double& value) { RealText(dx, id, value, DBL_DIG); }

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
    else
        SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND first = dx->PrepareCtrl(id);
    // A missing first control leaves value untouched, even when saving.
    if (!first)
        return;
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    // The group: this button and the following ones up to the next WS_GROUP.
    for (HWND button = first; button; button = GetWindow(button, GW_HWNDNEXT), ++index) {
        if (button != first && (GetWindowLongPtr(button, GWL_STYLE) & WS_GROUP))
            break;
        if (dx->m_bSaveAndValidate) {
            if (SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) { SelectionIndex(dx, id, index, CB_GETCURSEL, CB_SETCURSEL); }
void DDX_LBIndex(CDataExchange* dx, int id, int& index) { SelectionIndex(dx, id, index, LB_GETCURSEL, LB_SETCURSEL); }

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // A control already attached to a window is left as is, so repeated exchanges bind it only
    // once.
    if (control.GetSafeHwnd())
        return;
    HWND item = dx->PrepareCtrl(id);
    if (!item || !control.SubclassWindow(item))
        AfxThrowNotSupportedException();  // a template without the control is the program's fault
}

// On save, e.g. "café" is five UTF-8 bytes but four Windows-1252 characters, so it passes a limit
// of 4.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (!dx->m_bSaveAndValidate) {
        // On load only the limit of the last prepared edit is set, which is why this call must
        // follow that edit's DDX_Text.
        if (dx->m_idLastControl && dx->m_bEditLastControl)
            SendMessage(dx->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
        return;
    }
    // Characters as the stored fields hold them, one Windows-1252 byte each, as the edit's limit
    // counts them.
    if (static_cast<int>(platform::core::Utf8ToCp1252(value.GetString()).size()) > maxChars)
        FailWith(dx, Prompt(AFX_IDP_PARSE_STRING_SIZE, std::to_string(maxChars)));
}

namespace {
template <class T>
void IntegerRange(CDataExchange* dx, T value, T minimum, T maximum)
{
    // Checks only on save; on load the value is not tested.
    if (dx->m_bSaveAndValidate && (value < minimum || value > maximum))
        FailWith(dx, Prompt(AFX_IDP_PARSE_INT_RANGE, std::to_string(minimum), std::to_string(maximum)));
}
template <class T>
void RealRange(CDataExchange* dx, T value, T minimum, T maximum)
{
    if (dx->m_bSaveAndValidate && (value < minimum || value > maximum))
        FailWith(dx, Prompt(AFX_IDP_PARSE_REAL_RANGE, Number(minimum), Number(maximum)));
}
}  // namespace

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum) { IntegerRange(dx, value, minimum, maximum); }
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum) { IntegerRange(dx, value, minimum, maximum); }
void DDV_MinMaxLong(CDataExchange* dx, long value, long minimum, long maximum) { IntegerRange(dx, value, minimum, maximum); }
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minimum, BYTE maximum)
{
    IntegerRange<int>(dx, value, minimum, maximum);
}
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minimum, float maximum)
{
    // The float values are widened to double, so the prompt shows their limits with DBL_DIG
    // digits.
    RealRange<double>(dx, value, minimum, maximum);
}
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minimum, double maximum)
{
    RealRange(dx, value, minimum, maximum);
}
