// The colour-band legend: its rows, the default palette, the cells it draws and the clicks.

#include "views/CXListCtrlLegenda3D.h"

#include "platform/ui/CColorDialog.h"
#include "platform/ui/controls/CToolTipCtrl.h"
#include "views/CStoredMeas.h"
#include "views/ListCells.h"
#include "views/ViewSetProfile.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_DYNAMIC(CXListCtrlLegenda3D, CListCtrl)

BEGIN_MESSAGE_MAP(CXListCtrlLegenda3D, CListCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SYSCOLORCHANGE()
ON_WM_LBUTTONDOWN()
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {

// COLORREF stores its bytes as blue, green, red from the top down, so 0x0000FF is red.
constexpr COLORREF WHITE = 0xFFFFFF;
constexpr COLORREF BLACK = 0x000000;
constexpr COLORREF RED = 0x0000FF;
// From the top row down: red through yellow and green to blue.
constexpr COLORREF DEFAULT_PALETTE[] = {0x0000FF, 0x0055FF, 0x00AAFF, 0x00FFAA, 0x00FF55,
                                        0x55FF00, 0xAAFF00, 0xFFAA00, 0xFF5500, 0xFF0000};
// Pixel widths for each column index, used when the columns are created in Fill.
constexpr int COLUMN_WIDTHS[CXListCtrlLegenda3D::COLUMN_COUNT] = {5, 80, 15};
constexpr int COLUMN_FORMATS[CXListCtrlLegenda3D::COLUMN_COUNT] = {LVCFMT_CENTER, LVCFMT_LEFT, LVCFMT_LEFT};

// Example: start 0, width 10 and count 5 give "< 10" for band 0 when useLower is set, "> 40" for
// band 4 when useGreater is set, and "20 < 30" for band 2.
CString BandLabel(int band, int count, float start, float width, BOOL useLower, BOOL useGreater)
{
    CString label;
    if (band == 0 && useLower)
        label.Format("< %.0f", start + width);
    else if (band == count - 1 && useGreater)
        label.Format("> %.0f", start + width * static_cast<float>(count - 1));
    else
        label.Format("%.0f < %.0f", start + width * static_cast<float>(band), start + width * static_cast<float>(band + 1));
    return label;
}

} // namespace

CXListCtrlLegenda3D::CXListCtrlLegenda3D(int view, ViewSetProfile* profile, CVelloranDoc* doc) :
    m_pDoc(doc), m_nView(view), m_pProfile(profile)
{
    // The gray pen exists before the window does, so DrawCell never meets a null pen.
    CreateGrayPen();
}

CXListCtrlLegenda3D::~CXListCtrlLegenda3D() = default;

// The caller's ownerChanged byte is set to 1 on every colour or use toggle by the user.
void CXListCtrlLegenda3D::SetOwner(CWnd* owner, BYTE* ownerChanged, CVelloranDoc* doc, int view, ViewSetProfile* profile)
{
    m_pOwner = owner;
    m_pOwnerChanged = ownerChanged;
    m_pDoc = doc;
    m_nView = view;
    m_pProfile = profile;
}

void CXListCtrlLegenda3D::CreateGrayPen()
{
    m_crGrayText = GetSysColor(COLOR_GRAYTEXT);
    // Rebuilt from the current system gray, which OnSysColorChange calls again when that colour
    // changes.
    m_pPenGray = std::make_unique<CPen>(PS_SOLID, 1, m_crGrayText);
}

BOOL CXListCtrlLegenda3D::PreCreateWindow(CREATESTRUCT& cs)
{
    // A report list with a caption and no header, shown as a tool window.
    cs.style = WS_CHILD | WS_VISIBLE | WS_CAPTION | LVS_NOCOLUMNHEADER | LVS_REPORT;
    cs.dwExStyle = WS_EX_TOOLWINDOW;
    return CListCtrl::PreCreateWindow(cs);
}

int CXListCtrlLegenda3D::OnCreate(LPCREATESTRUCT cs)
{
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    m_font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg 2");
    SetFont(&m_font);
    return 0;
}

void CXListCtrlLegenda3D::OnDestroy()
{
    // Rows hold heap records through their item data, so those are freed while the items still
    // exist.
    DeleteRows();
    CListCtrl::OnDestroy();
}

void CXListCtrlLegenda3D::OnSysColorChange()
{
    CreateGrayPen();
    Default();
}

// ---- rows

CXListCtrlLegenda3D::LEGENDA_BANDA* CXListCtrlLegenda3D::Record(int row) const
{
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    // The item data of each row is the address of the record created in Fill.
    return reinterpret_cast<LEGENDA_BANDA*>(GetItemData(row));
}

void CXListCtrlLegenda3D::DeleteRows()
{
    for (int row = 0; row < GetItemCount(); ++row) {
        delete Record(row);
        // The data is zeroed after the delete so no row keeps a freed address.
        SetItemData(row, 0);
    }
    DeleteAllItems();
}

void CXListCtrlLegenda3D::Fill(const CString& channel, int bands, BOOL useLower, BOOL useGreater)
{
    // The columns are inserted only on the first fill; later fills reuse them.
    if (!m_bColumnsCreated) {
        for (int c = 0; c < COLUMN_COUNT; ++c)
            InsertColumn(c, "", COLUMN_FORMATS[c], COLUMN_WIDTHS[c]);
        m_bColumnsCreated = 1;
    }
    DeleteRows();
    SetBkColor(WHITE);
    // A bands value of -1 means the profile's band count for the view; any count is kept between 0
    // and BAND_COUNT.
    const int n = std::clamp(bands == -1 ? m_pProfile->NBands3D[m_nView] : bands, 0, CStoredMeas::BAND_COUNT);
    // An empty channel name picks the view's 3D measure; otherwise the measure is found by name.
    // Without a measure, or with zero bands, the list stays empty.
    CStoredMeas* meas = channel.IsEmpty() ? m_pProfile->GetMeasure3D(m_nView) : m_pProfile->FindStoredMeas(m_nView, channel);
    if (meas != nullptr && n > 0) {
        // Example: a scale from 0 to 100 in 4 bands gives a width of 25.
        const float width = (meas->fine - meas->iniz) / static_cast<float>(n);
        for (int band = 0; band < n; ++band) {
            // Owned by the list through the row's data: freed by DeleteRows.
            auto* record = new LEGENDA_BANDA;
            record->pMeas = meas;
            record->crColour = meas->Bands[band].GetColor();
            record->bUsed = meas->Bands[band].IsUsed() ? 1 : 0;
            record->strLabel = BandLabel(band, n, meas->iniz, width, useLower, useGreater);
            // Each band goes on top, so band 0 ends at the bottom.
            InsertItem(0, "");
            SetItemData(0, reinterpret_cast<DWORD_PTR>(record));
        }
    }
    SetColumnWidth(COL_RANGE, COLUMN_WIDTHS[COL_RANGE]);
}

void CXListCtrlLegenda3D::SetDefaultColours()
{
    // Rows are coloured from the top; at most 10 rows take palette entries, and any further rows
    // keep their colour.
    const int rows = std::min<int>(GetItemCount(), static_cast<int>(std::size(DEFAULT_PALETTE)));
    for (int row = 0; row < rows; ++row)
        if (LEGENDA_BANDA* band = Record(row))
            band->crColour = DEFAULT_PALETTE[row];
    Invalidate();
}

void CXListCtrlLegenda3D::GetColours(int* colours) const
{
    // colours needs room for 1 + BAND_COUNT entries: first the count, then the band colours
    // starting from band 0.
    const int n = std::min(GetItemCount(), CStoredMeas::BAND_COUNT);
    colours[0] = n;
    // Band b comes from row n−1−b, because Fill put band 0 in the bottom row.
    for (int band = 0; band < n; ++band)
        if (const LEGENDA_BANDA* record = Record(n - 1 - band))
            colours[1 + band] = static_cast<int>(record->crColour);
}

bool CXListCtrlLegenda3D::IsBandUsed(int band) const
{
    // Band indices count from the bottom row, as in GetColours.
    const LEGENDA_BANDA* record = Record(GetItemCount() - 1 - band);
    return record != nullptr && record->bUsed != 0;
}

void CXListCtrlLegenda3D::StoreBands() const
{
    int colours[1 + CStoredMeas::BAND_COUNT];
    // Entries past the row count stay red, and an empty list stores a count of 0.
    std::fill(std::begin(colours), std::end(colours), static_cast<int>(RED));
    colours[0] = 0;
    GetColours(colours);
    m_pProfile->SetBandColours(m_nView, colours);
    // Use flags are written only for the bands that GetColours counted.
    for (int band = 0; band < colours[0]; ++band)
        m_pProfile->SetBandUsed(m_nView, band, IsBandUsed(band));
}

BOOL CXListCtrlLegenda3D::GetCellRect(int row, int column, int area, RECT* rect) const
{
    return GetListCellRect(*this, row, column, COLUMN_COUNT, area, rect);
}

// ---- drawing

void CXListCtrlLegenda3D::OnCustomDraw(NMHDR* notify, LRESULT* result)
{
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(notify);
    const DWORD stage = cd->nmcd.dwDrawStage;
    *result = CDRF_DODEFAULT;
    if (stage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
    } else if (stage == CDDS_ITEMPREPAINT) {
        *result = CDRF_NOTIFYSUBITEMDRAW;
    } else if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        const int row = static_cast<int>(cd->nmcd.dwItemSpec);
        if (const LEGENDA_BANDA* band = Record(row))
            DrawCell(CDC::FromHandle(cd->nmcd.hdc), row, cd->iSubItem, *band);
        *result = CDRF_SKIPDEFAULT;
    }
}

void CXListCtrlLegenda3D::DrawCell(CDC* dc, int row, int column, const LEGENDA_BANDA& band)
{
    CRect cell;
    // A cell that cannot be measured, or has no size, is left as it is.
    if (!GetCellRect(row, column, LVIR_BOUNDS, &cell) || cell.IsRectEmpty())
        return;
    switch (column) {
    case COL_FILLER:
        dc->FillSolidRect(&cell, WHITE);
        break;
    case COL_RANGE: {
        dc->FillSolidRect(&cell, WHITE);
        DrawCellGridLines(dc, m_pPenGray.get(), cell);
        // Labels of bands that are switched off are drawn in red.
        const COLORREF oldText = dc->SetTextColor(band.bUsed ? BLACK : RED);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        dc->DrawText(band.strLabel, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldText);
        break;
    }
    case COL_COLOUR:
        dc->FillSolidRect(&cell, band.crColour);
        dc->DrawEdge(&cell, EDGE_RAISED, BF_RECT);
        break;
    default:
        break;
    }
}

// ---- clicks

int CXListCtrlLegenda3D::HitCell(CPoint point, int& column) const
{
    return HitListCell(*this, point, COLUMN_COUNT, column);
}

void CXListCtrlLegenda3D::MarkOwnerChanged()
{
    if (m_pOwnerChanged != nullptr)
        *m_pOwnerChanged = 1;
}

void CXListCtrlLegenda3D::OnLButtonDown(UINT flags, CPoint point)
{
    // The base handler runs first. A click on no row, or in another column, changes nothing.
    CListCtrl::OnLButtonDown(flags, point);
    int column = -1;
    LEGENDA_BANDA* band = Record(HitCell(point, column));
    if (band == nullptr)
        return;
    if (column == COL_COLOUR) {
        CColorDialog dialog(band->crColour, CC_FULLOPEN);
        // Cancelling the colour dialog keeps the colour and does not mark the owner as changed.
        if (dialog.DoModal() != IDOK)
            return;
        band->crColour = dialog.GetColor();
        MarkOwnerChanged();
    } else if (column == COL_RANGE) {
        // A click on the range cell toggles whether the band is used, which the label colour then
        // shows.
        band->bUsed = band->bUsed ? 0 : 1;
        MarkOwnerChanged();
    } else {
        return;
    }
    Invalidate();
}

// ---- tooltips: every cell is a tool, with the row's text (which nothing fills)

INT_PTR CXListCtrlLegenda3D::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    return ListCellToolHitTest(*this, point, COLUMN_COUNT, ti);
}

BOOL CXListCtrlLegenda3D::OnToolTipText(UINT, NMHDR* notify, LRESULT* result)
{
    const UINT_PTR id = notify->idFrom;
    // The tool id carries the row as (id − 1)/1000: id 2003 gives row 2, and id 0 has no row.
    const LEGENDA_BANDA* band = id != 0 ? Record(static_cast<int>((id - 1) / 1000)) : nullptr;
    if (band == nullptr || band->strToolTip.IsEmpty())
        return FALSE;
    platform::ui::SetToolTipText(notify, band->strToolTip);
    *result = 0;
    return TRUE;
}
