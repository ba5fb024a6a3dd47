#pragma once
// The compiled resources of the program and of the window layer: dialog templates, menus,
// toolbars, strings, accelerators and the bytes of icon, bitmap and cursor files. The resource
// compiler writes constant bundles of these records; a bundle's registration function adds it
// here, and the Load functions look ids up. Nothing is parsed at run time.

#include <cstddef>
#include <vector>

#include "platform/core/Types.h"

namespace platform::ui {

struct DialogItemResource {
    const char* className;
    const char* text;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;  // dialog units
    int id;
};

struct DialogResource {
    int id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;  // dialog units
    const char* caption;
    int menuId;          // 0: none
    WORD pointSize;      // with DS_SETFONT
    const char* faceName;
    const DialogItemResource* items;
    int itemCount;
};

// A menu is its items in order; a popup's items follow it one level deeper.
struct MenuItemResource {
    int depth;
    UINT flags;  // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MF_MENUBARBREAK, MF_MENUBREAK
    UINT id;
    const char* text;
};

struct MenuResource {
    int id;
    const MenuItemResource* items;
    int itemCount;
};

struct ToolbarButtonResource {
    UINT id;           // 0: a separator
    const char* text;
    bool dropDown;
};

struct ToolbarResource {
    int id;
    int buttonWidth, buttonHeight;
    const ToolbarButtonResource* buttons;
    int buttonCount;
};

struct StringResource {
    UINT id;
    const char* text;
};

struct AcceleratorEntryResource {
    BYTE virt;  // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    WORD key;
    WORD command;
};

struct AcceleratorResource {
    int id;
    const AcceleratorEntryResource* entries;
    int entryCount;
};

// Image: picture files kept as they are (resources of the type "IMAGE").
enum class FileResourceKind { Icon, Bitmap, Cursor, Image };

struct FileResource {
    FileResourceKind kind;
    int id;
    const char* fileName;
    const unsigned char* bytes;
    size_t size;
    int hotX, hotY;  // cursors
};

struct ResourceBundle {
    const char* name;
    const DialogResource* dialogs;
    int dialogCount;
    const MenuResource* menus;
    int menuCount;
    const ToolbarResource* toolbars;
    int toolbarCount;
    const StringResource* strings;
    int stringCount;
    const AcceleratorResource* accelerators;
    int acceleratorCount;
    const FileResource* files;
    int fileCount;
};

class ResourceTable {
public:
    // Adds a bundle once (a second registration of the same bundle does nothing). Ids already
    // taken by an earlier bundle keep their first resource: the layer registers before the program.
    static void Register(const ResourceBundle& bundle);
    // Whether a bundle of that name (its registration function's) has been registered.
    static bool IsRegistered(const char* bundleName);

    static const DialogResource* FindDialog(int id);
    static const MenuResource* FindMenu(int id);
    static const ToolbarResource* FindToolbar(int id);
    static const StringResource* FindString(UINT id);
    static const AcceleratorResource* FindAccelerators(int id);
    static const FileResource* FindFile(FileResourceKind kind, int id);
    // The ids of every file resource of a kind, ascending and each once.
    static std::vector<int> FileIds(FileResourceKind kind);
};

// The window layer's own resources (common-dialog templates, the class library's prompts).
void RegisterLayerResources();

}  // namespace platform::ui
