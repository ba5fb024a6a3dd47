#pragma once
// The in-memory header of a dialog with no items: no menu, the default dialog class, no title
// and no font (so the dialog measures in the system font's dialog units).

#include "platform/core/Geometry.h"
#include "platform/ui/Dialogs.h"

class CRunTimeDlgTemplate
{
public:
    // rect in pixels; stored in the system font's dialog units.
    CRunTimeDlgTemplate(DWORD style, DWORD exStyle, const RECT& rect);
    virtual ~CRunTimeDlgTemplate() = default;

    operator LPCDLGTEMPLATE() const { return &m_block.header; }

private:
#pragma pack(push, 2)
    struct Block {
        DLGTEMPLATE header;
        WORD menu;
        WORD windowClass;
        WORD title;
    };
#pragma pack(pop)
    static_assert(sizeof(Block) == 24);
    Block m_block{};
};
