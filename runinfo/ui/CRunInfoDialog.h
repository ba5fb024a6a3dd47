#pragma once
// What the four run-information editors share: each works on texts only. It fills them from the
// run record, checks and reformats each value edit when the edit loses the focus (an accepted
// text becomes the formatter's text, a refused one gets the previous text back, silently), puts
// the focus where the caller's focus code says, and leaves all writing to its caller.

#include "platform/ui/CDialog.h"
#include "runinfo/CUtilityRun.h"

#include <functional>
#include <initializer_list>
#include <vector>

class CRunInfoDialog : public CDialog, public CUtilityRun
{
public:
    CRunInfoDialog(UINT templateId, int focusCode, CWnd* parent);

protected:
    // Checks a pulled text: true when accepted, with the text replaced by its formatted form.
    using TextCheck = std::function<bool(CString& text)>;

    // A value edit: its member text, its text limit and its check (empty for comments, which are
    // only limited).
    void AddField(int id, int limit, CString* text, TextCheck check = {});

    // A check that parses with one parser and shows the value with one formatter; `seed` is the
    // value the parser starts from (the date parsers keep the parts the text does not give).
    template <class Value>
    TextCheck ParseAndFormat(BOOL (CUtilityRun::*parse)(CString, Value*),
                             void (CUtilityRun::*format)(CString&, Value), Value seed = Value{})
    {
        return [this, parse, format, seed](CString& text) {
            Value value = seed;
            if (!(this->*parse)(text, &value))
                return false;
            (this->*format)(text, value);
            return true;
        };
    }

    // After a value edit was checked and its text accepted; the run-performance editor
    // recomputes its splits here.
    virtual void OnFieldAccepted(int /*id*/) {}

    void ApplyTextLimits();
    void HideControls(std::initializer_list<int> ids);
    void SetLabel(int id, const char* text);
    // Focuses the control; an edit's whole text is selected and scrolled into view.
    void PlaceFocus(int id);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int m_nFocusCode;

private:
    struct Field
    {
        int id;
        int limit;
        CString* text;
        TextCheck check;
    };
    void OnFieldFocusLost(const Field& field);

    std::vector<Field> m_fields;
};
