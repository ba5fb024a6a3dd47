#pragma once
// The bands of a view's colour channel as a small list, the highest band at the top: one row per
// band with its value range, used flag and colour. Clicking a colour opens the colour dialog,
// clicking a range toggles the band's used flag. The list edits only its own rows; the owning
// dialog reads them back (GetColours, IsBandUsed or StoreBands) when it applies its settings.

#include "platform/Afx.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/ui/controls/CListCtrl.h"

#include <memory>

class CStoredMeas;
class CVelloranDoc;
class ViewSetProfile;

class CXListCtrlLegenda3D : public CListCtrl
{
    DECLARE_DYNAMIC(CXListCtrlLegenda3D)

public:
    static constexpr int COLUMN_COUNT = 3;
    static constexpr int COL_FILLER = 0, COL_RANGE = 1, COL_COLOUR = 2;

    // The record in each row's data; owned by the list, freed when the rows are rebuilt or the
    // window goes.
    struct LEGENDA_BANDA
    {
        CStoredMeas* pMeas = nullptr;  // the channel whose bands are shown, not owned
        CString strLabel;
        CString strToolTip;            // nothing fills it
        COLORREF crColour = 0;
        BYTE bUsed = 1;
    };

    CXListCtrlLegenda3D(int view, ViewSetProfile* profile, CVelloranDoc* doc);
    ~CXListCtrlLegenda3D() override;

    // What the owning dialog gives the list before the first click: itself and the flag the list
    // sets on every change of a band, the document, the view slot and the profile store.
    void SetOwner(CWnd* owner, BYTE* ownerChanged, CVelloranDoc* doc, int view, ViewSetProfile* profile);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

    // Rebuilds the rows for the named stored measure of the view, or the view's colour channel
    // when the name is empty; bands -1 stands for the view's band count.
    void Fill(const CString& channel, int bands, BOOL useLower, BOOL useGreater);
    // The default palette, red at the top down to blue; nothing is stored.
    void SetDefaultColours();
    // colours[0] = the row count n, colours[1..n] the colours of bands 0..n-1 (the bottom row
    // first); the array holds a count and ten colours.
    void GetColours(int* colours) const;
    int GetBandCount() const { return GetItemCount(); }
    // The used flag being edited of a band (0 is the bottom row); false outside the rows.
    bool IsBandUsed(int band) const;
    // The rows' colours and used flags into the view's colour channel.
    void StoreBands() const;
    const LEGENDA_BANDA* GetBand(int row) const { return Record(row); }
    BOOL GetCellRect(int row, int column, int area, RECT* rect) const;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSysColorChange();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnCustomDraw(NMHDR* notify, LRESULT* result);
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* notify, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    LEGENDA_BANDA* Record(int row) const;
    void DeleteRows();
    void CreateGrayPen();
    void MarkOwnerChanged();
    void DrawCell(CDC* dc, int row, int column, const LEGENDA_BANDA& band);
    // The row under a client point, -1 when none; column too (-1 outside the cells).
    int HitCell(CPoint point, int& column) const;

    CWnd* m_pOwner = nullptr;            // not owned
    BYTE* m_pOwnerChanged = nullptr;     // the owner's changed flag
    BYTE m_bColumnsCreated = 0;
    CVelloranDoc* m_pDoc;                // not owned; the list does not use it
    CFont m_font;
    int m_nView;
    ViewSetProfile* m_pProfile;          // not owned
    COLORREF m_crGrayText = 0;
    std::unique_ptr<CPen> m_pPenGray;
};
