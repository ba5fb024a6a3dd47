// The measures list: filling, widths, values, custom drawing of every cell and the clicks.

#include "views/CXListCtrlMisure.h"

#include "app/CXWinApp.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/gdi/CBrush.h"
#include "platform/ui/CColorDialog.h"
#include "runfile/CDRK.h"
#include "runfile/CDRKMisura.h"
#include "runfile/CDRKRun.h"
#include "runfile/CDRKTratti.h"
#include "runfile/CDRKTratto.h"
#include "views/CInTimeView.h"
#include "views/CStoredMeas.h"
#include "views/CView_Time.h"
#include "views/ListCells.h"
#include "views/ViewSetProfile.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXListCtrlMisure, CListCtrl)

BEGIN_MESSAGE_MAP(CXListCtrlMisure, CListCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SYSCOLORCHANGE()
ON_WM_LBUTTONDOWN()
ON_WM_NCPAINT()
ON_WM_NCLBUTTONDOWN()
ON_MESSAGE(WM_VSCROLL, OnScroll)
ON_MESSAGE(WM_HSCROLL, OnScroll)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRClick)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {

// One initial width per column index below; the hidden and the resized columns start at 1 pixel
// until SetColumnWidths gives them their real widths after each fill.
constexpr int INITIAL_WIDTHS[CXListCtrlMisure::COLUMN_COUNT] = {1, 1, 1, 1, 75, 15, 60, 42, 20};
constexpr int COL_FILLER = 0, COL_OVERLAPPED = 1, COL_MIXED = 2, COL_GROUP = 3, COL_NAME = 4, COL_COLOUR = 5,
              COL_VALUE = 6, COL_UNIT = 7, COL_SETTINGS = 8;
// COLORREF keeps red in the low byte (0x00BBGGRR), so 0xFFFF00 is cyan and 0x0000FF is red.
constexpr COLORREF WHITE = 0xFFFFFF;
constexpr COLORREF BLACK = 0x000000;
constexpr COLORREF CYAN = 0xFFFF00;
constexpr COLORREF RED = 0x0000FF;
constexpr COLORREF UNAVAILABLE_GREY = 0xC8C8C8;

// Columns drawn once per measure, in a cell stretched down over every run row of that measure; the
// filler, colour, value and settings cells are drawn for each run row.
bool IsSpanned(int column)
{
    return column == COL_OVERLAPPED || column == COL_MIXED || column == COL_GROUP || column == COL_NAME ||
           column == COL_UNIT;
}

} // namespace

CXListCtrlMisure::CXListCtrlMisure(int view, ViewSetProfile* profile, CVelloranDoc* doc, CView_Time* owner) :
    m_pCaption(std::make_unique<CInTimeView>(0, 0)), m_pDoc(doc), m_pView(owner), m_nView(view), m_pProfile(profile)
{
    // Also creates the gray grid pen, so it must run before the first paint.
    ReadSystemColours();
    m_pPenLow = std::make_unique<CPen>(PS_SOLID, 1, 0xFFFA00);
    m_pPenOk = std::make_unique<CPen>(PS_SOLID, 1, 0x00FF00);
    m_pPenHigh = std::make_unique<CPen>(PS_SOLID, 1, 0x0000FF);
    m_pBrushLow = std::make_unique<CBrush>(0xFFFF00);
    m_pBrushOk = std::make_unique<CBrush>(0x00FF00);
    m_pBrushHigh = std::make_unique<CBrush>(0x0000FF);
}

CXListCtrlMisure::~CXListCtrlMisure() = default;

BOOL CXListCtrlMisure::PreCreateWindow(CREATESTRUCT& cs)
{
    // WS_CAPTION gives the window the non-client caption that m_pCaption paints and handles;
    // LVS_REPORT is needed for columns and sub-item drawing, with the header hidden.
    cs.style = WS_CHILD | WS_VISIBLE | WS_CAPTION | LVS_NOCOLUMNHEADER | LVS_REPORT;
    cs.dwExStyle = WS_EX_TOOLWINDOW;
    return CListCtrl::PreCreateWindow(cs);
}

void CXListCtrlMisure::ReadSystemColours()
{
    m_crFace = GetSysColor(COLOR_BTNFACE);
    m_crGrayText = GetSysColor(COLOR_GRAYTEXT);
    m_crWindow = GetSysColor(COLOR_WINDOW);
    // Rebuilt on every call so grid lines follow the current gray-text colour; assigning to the
    // unique_ptr frees the previous pen.
    m_pPenGray = std::make_unique<CPen>(PS_SOLID, 1, m_crGrayText);
}

int CXListCtrlMisure::OnCreate(LPCREATESTRUCT cs)
{
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    // A negative height asks GDI for an 11-unit character height rather than cell height.
    m_font.CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Shell Dlg 2");
    SetFont(&m_font);
    return 0;
}

void CXListCtrlMisure::OnDestroy()
{
    // The control does not free item data itself, so each row's record is deleted here while the
    // items still exist.
    for (int row = 0; row < GetItemCount(); ++row)
        FreeRecord(row);
    CListCtrl::OnDestroy();
}

void CXListCtrlMisure::OnSysColorChange()
{
    ReadSystemColours();
    // The message still goes on to the control after the cached colours are refreshed.
    Default();
}

// ---- rows and their records

CXListCtrlMisure::RIGA* CXListCtrlMisure::Record(int row) const
{
    // Out-of-range rows, including the -1 HitCell returns for a miss, give null, so callers can
    // pass a hit result straight in.
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    return reinterpret_cast<RIGA*>(GetItemData(row));
}

const CXListCtrlMisure::RIGA* CXListCtrlMisure::GetRow(int row) const { return Record(row); }

// The data is zeroed after the delete so a later Record on this row gives null instead of a freed
// pointer.
void CXListCtrlMisure::FreeRecord(int row)
{
    delete Record(row);
    SetItemData(row, 0);
}

// Existing rows are reused in place and only missing ones inserted, so a refill does not delete
// and recreate items; index moves on by one. Example: 5 rows and a fill of 3 reuses rows 0–2, and
// DeleteRowsFrom(3) then drops rows 3 and 4.
CXListCtrlMisure::RIGA* CXListCtrlMisure::TakeRow(int& index)
{
    if (index < GetItemCount()) {
        FreeRecord(index);
        // Only the name column holds item text; it is cleared because the name column is
        // auto-sized from it.
        SetItemText(index, COL_NAME, "");
    } else {
        InsertItem(index, "");
    }
    // Owned by the list through the item's data: freed by FreeRecord.
    auto* riga = new RIGA;
    SetItemData(index, reinterpret_cast<DWORD_PTR>(riga));
    ++index;
    return riga;
}

void CXListCtrlMisure::DeleteRowsFrom(int index)
{
    // Rows go from the end so the remaining indexes never shift while deleting, and each record is
    // freed before its item.
    while (GetItemCount() > index) {
        const int last = GetItemCount() - 1;
        FreeRecord(last);
        DeleteItem(last);
    }
}

void CXListCtrlMisure::AddTitle(int& index, const CString& text, COLORREF colour)
{
    RIGA* riga = TakeRow(index);
    riga->nType = RIGA::TITLE;
    riga->pTitle = std::make_unique<RIGA_TITOLO>();
    riga->pTitle->crColour = colour;
    riga->pTitle->strText = text;
}

void CXListCtrlMisure::AddColourLegend(int& index)
{
    const int v = m_nView;
    CStoredMeas* colourMeas = m_pProfile->GetMeasure3D(v);
    // Takes segment 0 of the first shown run that has the view's colour measure; the loop stops at
    // the first match. With no match the whole legend, its titles included, is left out.
    for (int r = 0; r < m_pDoc->GetShownRunCount() && m_pColourChannel == nullptr; ++r) {
        CDRKRun* run = m_pDoc->GetShownRun(r);
        const int channel = run->FindMeasure(colourMeas->nome);
        const CDRKTratti* segments = run->GetSegments();
        if (channel >= 0 && segments != nullptr && segments->GetCount() > 0 &&
            channel < segments->GetAt(0)->GetMeasureCount()) {
            m_pColourChannel = segments->GetAt(0)->GetMeasure(channel);
        }
    }
    if (m_pColourChannel == nullptr)
        return;
    m_pColourMeas = colourMeas;
    AddTitle(index, "Channel Color: " + colourMeas->nome, 0x960000);
    // Rows run top to bottom from the highest band. Example n=4, iniz 0, fine 100: w=25; i=0 is
    // band 3, "75 - 100" (or "> 100" with the greater flag); i=3 is band 0, "0 - 25" (or "< 0"
    // with the lower flag).
    const int n = m_pProfile->NBands3D[v];
    // A band count of zero gives no band rows and avoids dividing by zero.
    const float w = n > 0 ? (colourMeas->fine - colourMeas->iniz) / n : 0.0f;
    for (int i = 0; i < n; ++i) {
        RIGA* riga = TakeRow(index);
        riga->nType = RIGA::BAND;
        riga->pBand = std::make_unique<RIGA_BANDA>();
        RIGA_BANDA& band = *riga->pBand;
        band.nBand = n - 1 - i;
        band.crColour = m_pProfile->GetBandColour(v, band.nBand);
        band.bUsed = m_pProfile->IsBandUsed(v, band.nBand) ? 1 : 0;
        if (i == n - 1 && m_pProfile->b3DUseLower[v])
            band.strLabel.Format("< %.0f", colourMeas->iniz);
        else if (i == 0 && m_pProfile->b3DUseGreater[v])
            band.strLabel.Format("> %.0f", colourMeas->fine);
        else
            band.strLabel.Format("%.0f - %.0f", colourMeas->fine - w * (i + 1), colourMeas->fine - w * i);
    }
    // Heads the measure rows, but only when a legend was built.
    AddTitle(index, "Measures", 0x960000);
}

// Adds one row per shown run that has the measure in its first segment; the first such row is the
// head of the group and later ones are sub-rows.
void CXListCtrlMisure::AddMeasureRows(int& index, CStoredMeas* meas)
{
    const int v = m_nView;
    const int shownRuns = m_pDoc->GetShownRunCount();
    RIGA* head = nullptr;
    std::vector<RIGA*> rows;
    for (int r = 0; r < shownRuns; ++r) {
        CDRKRun* run = m_pDoc->GetShownRun(r);
        const int channel = run->FindMeasure(meas->nome);
        const CDRKTratti* segments = run->GetSegments();
        // A run without a segment has no value at the cursor to show: it gets no row.
        if (channel < 0 || segments == nullptr || segments->GetCount() == 0 ||
            channel >= segments->GetAt(0)->GetMeasureCount())
            continue;
        // Saved before TakeRow advances index.
        const int row = index;
        RIGA* riga = TakeRow(index);
        riga->nType = RIGA::MEASURE;
        riga->pMeasure = std::make_unique<RIGA_MISURA>();
        RIGA_MISURA& m = *riga->pMeasure;
        m.nRun = r;
        m.pRun = run;
        m.nChannel = channel;
        m.pChannel = segments->GetAt(0)->GetMeasure(channel);
        m.pMeas = meas;
        ReadValue(m);
        m.pChannel->GetUnitText(&m.strUnit);
        m.strName = meas->nome;
        SetItemText(row, COL_NAME, m.strName);
        m.crColour = m_pProfile->GetChannelColour(v, r, shownRuns, meas->nome);
        if (meas->IsShown()) {
            m.nShown = 1;
            // State 1 means on, 0 off with room in the view to turn it on, 2 unavailable (drawn
            // grey, clicks ignored); a hidden measure gets 2 in both.
            m.nOvlpdState = meas->axOvlpd ? 1 : (m_pProfile->HasOverlappedRoom(v) ? 0 : 2);
            m.nMixedState = meas->axMixed ? 1 : (m_pProfile->HasMixedRoom(v, meas->nMixed) ? 0 : 2);
        } else {
            m.nShown = 0;
            m.nOvlpdState = m.nMixedState = 2;
        }
        // The head collects every later run row of the measure and widens its span by one for
        // each.
        if (head == nullptr) {
            head = riga;
        } else {
            riga->bSubRow = 1;
            head->lstFollowing.push_back(riga);
            ++head->nSpan;
        }
        rows.push_back(riga);
    }
    // Each sub-row also lists the rows after it, with a span to the group's end. Example with runs
    // A, B, C: B follows with [C] and span 2, C with [] and span 1. When A is scrolled away, B is
    // not covered and draws the spanned cells over itself and C.
    for (size_t i = 1; i < rows.size(); ++i) {
        rows[i]->lstFollowing.assign(rows.begin() + static_cast<std::ptrdiff_t>(i) + 1, rows.end());
        rows[i]->nSpan = static_cast<int>(rows[i]->lstFollowing.size()) + 1;
    }
}

void CXListCtrlMisure::FillList()
{
    // Columns are created once, on the first fill.
    if (!m_bColumnsCreated) {
        for (int c = 0; c < COLUMN_COUNT; ++c)
            InsertColumn(c, "", LVCFMT_CENTER, INITIAL_WIDTHS[c]);
        m_bColumnsCreated = 1;
    }
    // With no shown runs the list is emptied and the widths are left as they were.
    if (m_pDoc->GetShownRunCount() == 0) {
        DeleteRowsFrom(0);
        return;
    }
    int index = 0;
    // Cleared so AddColourLegend searches again and DrawBandRow draws nothing when no legend is
    // built.
    m_pColourMeas = nullptr;
    m_pColourChannel = nullptr;
    if (m_pProfile->b3D[m_nView])
        AddColourLegend(index);
    for (int i = 0; i < m_pProfile->GetStoredMeasCount(m_nView); ++i)
        AddMeasureRows(index, m_pProfile->GetStoredMeasAt(m_nView, i));
    // An empty white title row always ends the list.
    AddTitle(index, "", WHITE);
    // Drops rows left over from a longer previous fill.
    DeleteRowsFrom(index);
    SetColumnWidths();
    Invalidate();
}

void CXListCtrlMisure::SetColumnWidths()
{
    if (m_pDoc == nullptr)
        return;
    // Placement 1 shows the overlapped check column and 2 the mixed and group columns; any other
    // value hides all three. A width of 0 hides a column because DrawCell skips empty cells.
    const int placement = m_pProfile->Placement[m_nView];
    SetColumnWidth(COL_OVERLAPPED, placement == 1 ? 15 : 0);
    SetColumnWidth(COL_MIXED, placement == 2 ? 15 : 0);
    SetColumnWidth(COL_GROUP, placement == 2 ? 15 : 0);
    // In 3D the run colours are not shown; the band legend carries the colours instead.
    SetColumnWidth(COL_COLOUR, m_pProfile->b3D[m_nView] ? 0 : 15);
    // Auto-size fits the name column to the longest item text, which AddMeasureRows sets for each
    // row.
    SetColumnWidth(COL_NAME, LVSCW_AUTOSIZE);
    // Called for its cached m_nTotalWidth; the return value is not used here.
    GetTotalWidth();
}

int CXListCtrlMisure::GetTotalWidth()
{
    // Reset first, so the cached total is 0 before the window or the columns exist.
    m_nTotalWidth = 0;
    if (GetSafeHwnd() == nullptr || !m_bColumnsCreated)
        return 0;
    for (int c = 0; c < COLUMN_COUNT; ++c)
        m_nTotalWidth += GetColumnWidth(c);
    return m_nTotalWidth;
}

// A row shows its channel's value at the cursor from the moment it is made.
void CXListCtrlMisure::ReadValue(RIGA_MISURA& m)
{
    m.fValue = m.pChannel->GetCursorValue();
    m.strValue = m.pChannel->GetCursorText();
}

// Rereads each measure row's cursor value and repaints only its value cell, without erasing, since
// DrawCell fills the whole cell.
void CXListCtrlMisure::UpdateValues()
{
    for (int row = 0; row < GetItemCount(); ++row) {
        RIGA* riga = Record(row);
        if (riga == nullptr || riga->nType != RIGA::MEASURE || riga->pMeasure->pChannel == nullptr)
            continue;
        ReadValue(*riga->pMeasure);
        CRect cell;
        if (GetCellRect(row, COL_VALUE, LVIR_BOUNDS, &cell))
            InvalidateRect(&cell, FALSE);
    }
}

BOOL CXListCtrlMisure::GetCellRect(int row, int column, int area, RECT* rect) const
{
    return GetListCellRect(*this, row, column, COLUMN_COUNT, area, rect);
}

// ---- drawing

void CXListCtrlMisure::OnCustomDraw(NMHDR* notify, LRESULT* result)
{
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(notify);
    const DWORD stage = cd->nmcd.dwDrawStage;
    const int row = static_cast<int>(cd->nmcd.dwItemSpec);
    CDC* dc = CDC::FromHandle(cd->nmcd.hdc);
    *result = CDRF_DODEFAULT;
    // At the start of each paint pass every covered flag is cleared, then item notifications are
    // requested.
    if (stage == CDDS_PREPAINT) {
        for (int r = 0; r < GetItemCount(); ++r)
            if (RIGA* riga = Record(r))
                riga->bCovered = 0;
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    }
    RIGA* riga = Record(row);
    if (riga == nullptr)
        return;
    if (stage == CDDS_ITEMPREPAINT) {
        // The row painted first in a group marks the rows after it, so their spanned cells are
        // drawn once, by that row.
        for (RIGA* following : riga->lstFollowing)
            following->bCovered = 1;
        // Band and title rows are painted whole by this list; measure rows are painted cell by
        // cell at the sub-item stage.
        if (riga->nType == RIGA::BAND) {
            DrawBandRow(dc, row, *riga->pBand);
            *result = CDRF_SKIPDEFAULT;
        } else if (riga->nType == RIGA::TITLE) {
            DrawTitleRow(dc, row, *riga->pTitle);
            *result = CDRF_SKIPDEFAULT;
        } else {
            *result = CDRF_NOTIFYSUBITEMDRAW;
        }
        return;
    }
    // Only measure rows ask for sub-item notifications, so other row types never reach DrawCell.
    if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && riga->nType == RIGA::MEASURE) {
        DrawCell(dc, row, cd->iSubItem, *riga);
        *result = CDRF_SKIPDEFAULT;
    }
}

void CXListCtrlMisure::DrawCentredText(CDC* dc, const CString& text, CRect rect, UINT extra)
{
    dc->DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | extra);
}

void CXListCtrlMisure::DrawCell(CDC* dc, int row, int column, RIGA& riga)
{
    CRect cell;
    // Hidden columns have zero width, so their empty cells are skipped.
    if (!GetCellRect(row, column, LVIR_BOUNDS, &cell) || cell.IsRectEmpty())
        return;
    if (IsSpanned(column)) {
        if (riga.bSubRow && riga.bCovered)
            return;
        CRect itemRect;
        GetItemRect(row, &itemRect, LVIR_BOUNDS);
        // Example: a 16-pixel row with span 3 gives a 48-pixel cell covering the rows below.
        cell.bottom = cell.top + itemRect.Height() * riga.nSpan;
    }
    const RIGA_MISURA& m = *riga.pMeasure;
    const CStoredMeas* meas = m.pMeas;
    const COLORREF oldText = dc->SetTextColor(BLACK);
    const COLORREF oldBk = dc->GetBkColor();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    switch (column) {
    case COL_FILLER:
        dc->FillSolidRect(&cell, WHITE);
        break;
    case COL_OVERLAPPED:
    case COL_MIXED: {
        const int state = column == COL_OVERLAPPED ? m.nOvlpdState : m.nMixedState;
        // Unavailable states get a grey sunken box instead of a check box.
        if (state == 2) {
            dc->FillSolidRect(&cell, UNAVAILABLE_GREY);
            dc->DrawEdge(&cell, EDGE_SUNKEN, BF_RECT);
        } else {
            dc->FillSolidRect(&cell, WHITE);
            dc->DrawFrameControl(&cell, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_TRANSPARENT | (state == 1 ? DFCS_CHECKED : 0));
        }
        break;
    }
    case COL_GROUP: {
        dc->FillSolidRect(&cell, m_crFace);
        dc->DrawEdge(&cell, EDGE_RAISED, BF_RECT);
        CString group;
        // The group number is shown one-based.
        group.Format("%d", meas->nMixed + 1);
        DrawCentredText(dc, group, cell);
        break;
    }
    case COL_NAME:
        if (meas->IsShown()) {
            dc->FillSolidRect(&cell, GetSysColor(COLOR_BTNHIGHLIGHT));
            dc->DrawEdge(&cell, EDGE_SUNKEN, BF_RECT);
        } else {
            dc->FillSolidRect(&cell, m_crFace);
            dc->DrawEdge(&cell, EDGE_RAISED, BF_RECT);
        }
        DrawCentredText(dc, m.strName, cell, DT_END_ELLIPSIS);
        break;
    case COL_COLOUR:
        dc->FillSolidRect(&cell, m.crColour);
        dc->DrawEdge(&cell, EDGE_RAISED, BF_RECT);
        break;
    case COL_VALUE: {
        COLORREF background = WHITE;
        // The minimum alarm is tested first: below it the value cell is cyan, otherwise above the
        // maximum it is red, else white.
        if (meas->b_al_min && m.fValue < meas->al_min)
            background = CYAN;
        else if (meas->b_al_max && m.fValue > meas->al_max)
            background = RED;
        dc->FillSolidRect(&cell, background);
        DrawCellGridLines(dc, m_pPenGray.get(), cell);
        DrawCentredText(dc, m.strValue, cell);
        break;
    }
    case COL_UNIT:
        dc->FillSolidRect(&cell, WHITE);
        DrawCellGridLines(dc, m_pPenGray.get(), cell);
        DrawCentredText(dc, m.strUnit, cell);
        break;
    case COL_SETTINGS:
        dc->FillSolidRect(&cell, m_crFace);
        dc->DrawEdge(&cell, EDGE_RAISED, BF_RECT);
        DrawCentredText(dc, "...", cell);
        break;
    default:
        break;
    }
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBk);
    dc->SetTextColor(oldText);
}

void CXListCtrlMisure::DrawBandRow(CDC* dc, int row, RIGA_BANDA& band)
{
    if (m_pColourMeas == nullptr)
        return;
    CRect item;
    GetItemRect(row, &item, LVIR_BOUNDS);
    const int h = item.Height();
    // Example h=16: colour box 0–32, used box 32–48, label from 48 to the row's right, all from
    // the item's left. The boxes are stored for ClickBand, which hit-tests against these painted
    // positions.
    CRect colour(item.left, item.top, item.left + 2 * h, item.bottom);
    CRect used(item.left + 2 * h, item.top, item.left + 3 * h, item.bottom);
    CRect label(item.left + 3 * h, item.top, item.right, item.bottom);
    band.rcColour = colour;
    band.rcUsed = used;
    dc->FillSolidRect(&colour, band.crColour);
    dc->DrawEdge(&colour, EDGE_RAISED, BF_RECT);
    dc->FillSolidRect(&used, m_crFace);
    dc->DrawEdge(&used, band.bUsed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    dc->FillSolidRect(&label, m_crFace);
    const COLORREF oldText = dc->SetTextColor(BLACK);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawCentredText(dc, band.strLabel, label);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

void CXListCtrlMisure::DrawTitleRow(CDC* dc, int row, const RIGA_TITOLO& title)
{
    CRect item, client;
    GetItemRect(row, &item, LVIR_BOUNDS);
    GetClientRect(&client);
    // Title rows fill the full client width, even past the last column.
    item.right = client.right;
    dc->FillSolidRect(&item, title.crColour);
    const COLORREF oldText = dc->SetTextColor(WHITE);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawCentredText(dc, title.strText, item);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
}

// ---- clicks

int CXListCtrlMisure::HitCell(CPoint point, int& column) const
{
    return HitListCell(*this, point, COLUMN_COUNT, column);
}

void CXListCtrlMisure::OnLButtonDown(UINT flags, CPoint point)
{
    // The base handler runs first, so the control's own click handling still happens.
    CListCtrl::OnLButtonDown(flags, point);
    if (GetItemCount() == 0)
        return;
    int column = -1;
    // A miss gives row -1, which Record turns into null.
    RIGA* riga = Record(HitCell(point, column));
    if (riga == nullptr)
        return;
    if (riga->nType == RIGA::BAND)
        ClickBand(*riga->pBand, point);
    else if (riga->nType == RIGA::MEASURE)
        ClickMeasure(*riga->pMeasure, column);
}

void CXListCtrlMisure::ClickBand(RIGA_BANDA& band, CPoint point)
{
    if (CRect(band.rcColour).PtInRect(point)) {
        CColorDialog dialog(band.crColour, CC_FULLOPEN);
        if (dialog.DoModal() != IDOK)
            return;
        band.crColour = dialog.GetColor();
        // The profile is updated at once and the graph redrawn, with no separate apply step.
        m_pProfile->SetBandColour(m_nView, band.nBand, band.crColour);
        m_pView->RefreshCurrentGraph();
    } else if (CRect(band.rcUsed).PtInRect(point)) {
        // Each click flips the used flag and writes it straight to the profile.
        band.bUsed = band.bUsed ? 0 : 1;
        m_pProfile->SetBandUsed(m_nView, band.nBand, band.bUsed != 0);
        m_pView->RefreshCurrentGraph();
    }
}

void CXListCtrlMisure::ClickMeasure(RIGA_MISURA& measure, int column)
{
    if (measure.pRun == nullptr || measure.nChannel < 0)
        return;
    // The view's operations rebuild this list, so the row is read before them and not after.
    const CString name = measure.strName;
    const int v = m_nView;
    switch (column) {
    case COL_OVERLAPPED:
        if (measure.nShown == 1 && measure.nOvlpdState != 2)
            m_pView->SetMeasureAxOvlpd(v, name, measure.nOvlpdState == 0);
        break;
    case COL_MIXED:
        if (measure.nShown == 1 && measure.nMixedState != 2)
            m_pView->SetMeasureAxMixed(v, name, measure.nMixedState == 0);
        break;
    case COL_GROUP:
        if (measure.nShown == 1)
            m_pView->StepMeasureGroup(v, name, CXWinApp::IsCtrlKeyDown() ? FALSE : TRUE);
        break;
    case COL_NAME:
        // A name click flips the shown state of every run row of the measure.
        m_pView->SetMeasureShown(v, name, measure.nShown == 1 ? FALSE : TRUE);
        break;
    case COL_COLOUR: {
        const int run = measure.nRun;
        // The dialog starts from the profile's colour for this run, not the row's cached one.
        CColorDialog dialog(m_pProfile->GetChannelColour(v, run, m_pDoc->GetShownRunCount(), name), CC_FULLOPEN);
        if (dialog.DoModal() == IDOK)
            m_pView->SetMeasureColour(v, run, name, dialog.GetColor());
        break;
    }
    case COL_SETTINGS:
        m_pDoc->ShowSetChannels(v, measure.nRun, measure.nChannel);
        break;
    default:
        break;
    }
}

void CXListCtrlMisure::OnRClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    int column = -1;
    const RIGA* riga = Record(HitCell(point, column));
    if (riga != nullptr && riga->nType == RIGA::MEASURE)
        m_pDoc->ShowSetChannels(m_nView, riga->pMeasure->nRun, riga->pMeasure->nChannel);
}

LRESULT CXListCtrlMisure::OnScroll(WPARAM, LPARAM)
{
    // The whole list is invalidated, not only the scrolled-in strip, so cells spanning several
    // rows are redrawn together.
    Invalidate();
    return Default();
}

// ---- caption

void CXListCtrlMisure::OnNcPaint()
{
    // The default frame is painted first and the caption drawn over it.
    Default();
    m_pCaption->NcPaint(this);
}

void CXListCtrlMisure::OnNcLButtonDown(UINT hitTest, CPoint point)
{
    // Only scroll-bar clicks get default handling; every non-client click also goes to the
    // caption.
    if (hitTest == HTHSCROLL || hitTest == HTVSCROLL)
        Default();
    m_pCaption->NcLButtonDown(this, point);
}

// ---- tooltips: every cell is a tool, with the row's text (which nothing fills)

INT_PTR CXListCtrlMisure::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    return ListCellToolHitTest(*this, point, COLUMN_COUNT, ti);
}

BOOL CXListCtrlMisure::OnToolTipText(UINT, NMHDR* notify, LRESULT* result)
{
    const UINT_PTR id = notify->idFrom;
    if (id == 0)
        return FALSE;
    // Tool ids carry the row as (id - 1) / 1000: id 3005 gives row 3.
    const RIGA* riga = Record(static_cast<int>((id - 1) / 1000));
    // Without a measure row or tooltip text the tip is declined by returning FALSE.
    if (riga == nullptr || riga->nType != RIGA::MEASURE || riga->pMeasure->strToolTip.IsEmpty())
        return FALSE;
    platform::ui::SetToolTipText(notify, riga->pMeasure->strToolTip);
    *result = 0;
    return TRUE;
}
