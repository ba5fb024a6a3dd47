#pragma once
// The run manager's selection tree: "Show all", the championships and tracks that have tests, six
// recent periods and the user's personal selections. A click writes the choice into the selection
// store and tells the parent; a right click offers the personal-selection commands; an "Edit"
// button on the "Personal Selections" row opens the editor. While runs are dragged from the run
// grid it is their drop target.

#include "controls/CXSuperGridCtrl.h"
#include "platform/ui/controls/CButton.h"
#include "testdb/CustomSelectParam.h"

#include <utility>
#include <vector>

class CVelloranDoc;
class IRSDbProve;

// The kind word of an item: the low bits name the branch, the bits from 0x100 the item in it.
enum SelectionTreeKind : int
{
    KIND_SHOW_ALL = 0x1,
    KIND_CHAMP_TRACK = 0x2,
    KIND_HISTORICAL = 0x4,
    KIND_PERSONAL = 0x8,
    KIND_CHAMPIONSHIP = 0x102,
    KIND_TRACK = 0x202,
    KIND_TODAY = 0x104,
    KIND_YESTERDAY = 0x204,
    KIND_PAST_WEEK = 0x404,
    KIND_PAST_MONTH = 0x804,
    KIND_PAST_3_MONTHS = 0x1004,
    KIND_PAST_YEAR = 0x2004,
    KIND_BY_CRITERIA = 0x108,
    KIND_BY_SELECTION = 0x208,
};

class CXSuperGridCtrlCampCirc : public CXSuperGridCtrl
{
public:
    static constexpr UINT IDC_EDIT_BUTTON = 1;
    // The parent's answer to WM_CAMBIATA_SELEZIONE_CAMPCIRC when its run grid could not show the
    // new choice (told there) and still shows the runs of the one before; 0 when it shows it.
    static constexpr LRESULT CHOICE_NOT_SHOWN = 1;

    explicit CXSuperGridCtrlCampCirc(CVelloranDoc* doc);
    ~CXSuperGridCtrlCampCirc() override;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    int GetItemIcon(CTreeItem* item) override;
    void OnCellLButtonDown(UINT flags, CPoint point, LVHITTESTINFO* hit) override;
    CImageList* CreateTreeDragImage(int row) override;
    BOOL OnItemExpanding(CTreeItem* item, int row) override;
    BOOL OnItemCollapsing(CTreeItem* item) override;

    // Rebuilds the whole tree from the test database and the store and selects the current item;
    // FALSE when the test database could not be read, which is told, and the tree stays as it was.
    virtual BOOL Fill();
    // Writes the current item's choice into the store; false when it is none of the branches.
    virtual bool ApplyCurrentItem();
    // The same for "Show all", championship/track and historical items only.
    virtual bool ApplyCurrentFixedItem();
    virtual void OnItemClick(NMHDR* notify, LRESULT* result);

    // Rebuilds the personal part only; the highlight then lies on the current item when its row
    // shows, else on no row.
    void RefillPersonal();
    bool IsPersonalSelectionItem() const;
    bool IsExplicitRunSelectionItem() const;
    // Removes the current personal selection with its sub-selections from the list of its kind
    // (the grid's own when list is null) and stores that list.
    bool RemoveCurrentSelection(CustomSelectList* list = nullptr);
    // For a drag from the run grid: true with the selection's id when point (client) lies on an
    // explicit-run selection; the two headings that lead there expand under the pointer.
    bool DropTargetAt(CPoint point, int& id);

    CTreeItem* GetCurrentItem() const { return m_currentItem; }
    void SetCurrentItem(CTreeItem* item) { m_currentItem = item; }
    static int KindOf(const CTreeItem* item);
    static int Id1Of(const CTreeItem* item);
    static int Id2Of(const CTreeItem* item);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnRightClick(NMHDR* notify, LRESULT* result);
    afx_msg void OnEditButton();
    afx_msg void OnItemClickMsg(NMHDR* notify, LRESULT* result) { OnItemClick(notify, result); }

private:
    // A championship that has tests, with its tracks that have tests (name, code).
    struct ChampionshipTracks
    {
        CString name;
        int code = 0;
        std::vector<std::pair<CString, int>> tracks;
    };

    CTreeItem* AddItem(CTreeItem* parent, const CString& text, int kind, int id1, int id2, int image);
    // The championships and tracks that have tests, in the name tables' order; a database error
    // reaches the caller.
    std::vector<ChampionshipTracks> ReadChampionshipTracks();
    void FillChampionships(CTreeItem* heading, const std::vector<ChampionshipTracks>& championships,
                           int championship, int track);
    void InsertSelections(CTreeItem* parent, const CustomSelectList& list, int kind, int chosenId);
    void RebuildHeading(CTreeItem*& heading, const char* text, int kind);
    void HighlightCurrentItem();
    bool RemoveFromList(CustomSelectList& list, int id);
    CTreeItem* ItemAt(CPoint point) const;
    // Makes the item current, writes its choice into the store and has the parent's run grid show
    // it (only when the choice changed, unless always); when the grid cannot, the current item,
    // its highlight and the store's choice go back to those of the runs the grid shows: false.
    bool ShowChoiceOf(CTreeItem* item, bool always);
    void ShowPopupMenu(CPoint client);

    CVelloranDoc* m_doc;
    IRSDbProve* m_tests;
    int m_style = 0;
    CTreeItem* m_showAll = nullptr;
    CTreeItem* m_personal = nullptr;
    CTreeItem* m_byCriteria = nullptr;
    CTreeItem* m_bySelection = nullptr;
    CTreeItem* m_currentItem = nullptr;
    CustomSelectList m_criteria;
    CustomSelectList m_bySelectionCriteria;
    CButton m_editButton;
    CImageList m_images;

    DECLARE_MESSAGE_MAP()
};
