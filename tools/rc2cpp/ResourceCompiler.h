#pragma once
// Compiles the program's resource scripts into a C++ source of constant tables (read by
// platform::ui::ResourceTable). Names come from the id header and the layer's style list; an
// unknown name, a duplicate id or a style that does not belong where it is used is an error, so
// a faulty script stops the build instead of a dialog at run time. Host code: the standard
// library only.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rc2cpp {

struct DialogItem {
    std::string className, text;
    uint32_t style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0, id = 0;
};

struct Dialog {
    int id = 0;
    uint32_t style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption, faceName;
    int menuId = 0, pointSize = 0;
    std::vector<DialogItem> items;
};

struct MenuItem {
    int depth = 0;
    uint32_t flags = 0, id = 0;
    std::string text;
};

struct Menu {
    int id = 0;
    std::vector<MenuItem> items;
};

struct ToolbarButton {
    uint32_t id = 0;
    std::string text;
    bool dropDown = false;
};

struct Toolbar {
    int id = 0, buttonWidth = 0, buttonHeight = 0;
    std::vector<ToolbarButton> buttons;
};

struct Accelerator {
    uint8_t virt = 0;
    uint16_t key = 0, command = 0;
};

struct AcceleratorTable {
    int id = 0;
    std::vector<Accelerator> entries;
};

struct FileItem {
    std::string kind;  // "Icon", "Bitmap", "Cursor", "Image"
    int id = 0;
    std::string fileName;
    std::vector<unsigned char> bytes;
    int hotX = 0, hotY = 0;
};

class ResourceCompiler {
public:
    // The style list: TROV_STYLE(NAME, 0x...) lines.
    bool LoadStyles(const std::string& text, const std::string& fileName);
    // The id header: "#define NAME number" lines (comments, blank lines and #pragma once allowed).
    bool LoadIds(const std::string& text, const std::string& fileName);
    // One resource script; files it names are read from baseFolder.
    bool Compile(const std::string& text, const std::string& fileName, const std::string& baseFolder);

    // The C++ source: the tables and `void <function>()` registering them.
    std::string EmitSource(const std::string& function) const;

    const std::vector<std::string>& Errors() const { return m_errors; }
    // The files read besides the scripts (for the build's dependency list).
    const std::vector<std::string>& FilesRead() const { return m_filesRead; }

    const std::vector<Dialog>& Dialogs() const { return m_dialogs; }
    const std::vector<Menu>& Menus() const { return m_menus; }
    const std::vector<Toolbar>& Toolbars() const { return m_toolbars; }
    const std::map<uint32_t, std::string>& Strings() const { return m_strings; }
    const std::vector<AcceleratorTable>& Accelerators() const { return m_accelerators; }
    const std::vector<FileItem>& Files() const { return m_files; }

private:
    friend class ScriptParser;
    void Error(const std::string& fileName, int line, const std::string& message);

    std::map<std::string, uint32_t> m_styles;
    std::map<std::string, int64_t> m_ids;
    std::vector<Dialog> m_dialogs;
    std::vector<Menu> m_menus;
    std::vector<Toolbar> m_toolbars;
    std::map<uint32_t, std::string> m_strings;
    std::vector<AcceleratorTable> m_accelerators;
    std::vector<FileItem> m_files;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_filesRead;
};

}  // namespace rc2cpp
