/*
 * Compiles resource scripts in Windows resource-script syntax (dialogs, menus, toolbars, string
 * tables, accelerator tables and icon, bitmap, cursor or image files) into one C++ source that
 * hands everything to a ResourceTable. LoadStyles and LoadIds must fill m_styles and m_ids before
 * Compile runs, because the parser looks style and id names up as it reads. Each Compile call
 * builds a ScriptParser, which tokenizes the whole script first, then parses statement by
 * statement and appends finished resources to the compiler's lists, which EmitSource later writes
 * out as arrays. Problems become "file:line: message" entries in m_errors, and each load or
 * compile call reports success by whether it added any.
 */
#include "tools/rc2cpp/ResourceCompiler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace rc2cpp {

namespace {

// Values of the public documentation.
constexpr uint32_t WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_POPUP = 0x80000000, WS_BORDER = 0x00800000,
                   WS_SYSMENU = 0x00080000, WS_CAPTION = 0x00C00000, DS_SETFONT = 0x40;
// Menu item flag bits, stored in MenuItem.flags and emitted unchanged.
constexpr uint32_t MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_CHECKED = 0x8, MF_POPUP = 0x10, MF_MENUBARBREAK = 0x20,
                   MF_MENUBREAK = 0x40, MF_SEPARATOR = 0x800, MF_HELP = 0x4000;
// Accelerator flag bits, combined in Accelerator.virt.
constexpr uint8_t FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10;

// Names that scripts can use without the id header; LoadIds refuses to define them again.
// IDC_STATIC is -1, the one control id that DialogStatement lets repeat.
const std::map<std::string, int64_t>& BuiltInIds()
{
    static const std::map<std::string, int64_t> ids = {
        {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5},
        {"IDYES", 6}, {"IDNO", 7},   {"IDCLOSE", 8},  {"IDHELP", 9},  {"IDC_STATIC", -1}};
    return ids;
}

const std::map<std::string, int>& VirtualKeys()
{
    static const std::map<std::string, int> keys = [] {
        std::map<std::string, int> k = {
            {"VK_BACK", 0x08},   {"VK_TAB", 0x09},      {"VK_RETURN", 0x0D},   {"VK_ESCAPE", 0x1B},
            {"VK_SPACE", 0x20},  {"VK_PRIOR", 0x21},    {"VK_NEXT", 0x22},     {"VK_END", 0x23},
            {"VK_HOME", 0x24},   {"VK_LEFT", 0x25},     {"VK_UP", 0x26},       {"VK_RIGHT", 0x27},
            {"VK_DOWN", 0x28},   {"VK_INSERT", 0x2D},   {"VK_DELETE", 0x2E},   {"VK_APPS", 0x5D},
            {"VK_MULTIPLY", 0x6A}, {"VK_ADD", 0x6B},    {"VK_SUBTRACT", 0x6D}, {"VK_DECIMAL", 0x6E},
            {"VK_DIVIDE", 0x6F}};
        // Number pad keys 0 to 9 map to 0x60 to 0x69, and F1 to F24 map to 0x70 to 0x87 (0x6F + 1
        // up to 0x6F + 24).
        for (int i = 0; i <= 9; ++i)
            k["VK_NUMPAD" + std::to_string(i)] = 0x60 + i;
        for (int i = 1; i <= 24; ++i)
            k["VK_F" + std::to_string(i)] = 0x6F + i;
        return k;
    }();
    return keys;
}

// Each byte goes through unsigned char so that tolower stays defined for bytes above 0x7F.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Which window classes a style family belongs to; "" for families that are no window style.
struct StyleFamily {
    const char* prefix;
    const char* classPrefix;
};
// Longest prefixes first, so LVS_EX_ is found before LVS_.
const StyleFamily kFamilies[] = {
    {"LVS_EX_", ""},  {"TCS_EX_", ""},   {"CBES_EX_", ""}, {"ENM_", ""},         {"BS_", "button"},
    {"SS_", "static"}, {"ES_", "edit|richedit"}, {"CBS_", "combobox"}, {"LBS_", "listbox"},
    {"SBS_", "scrollbar"}, {"LVS_", "syslistview32"}, {"TVS_", "systreeview32"}, {"TCS_", "systabcontrol32"},
    {"DTS_", "sysdatetimepick32"}, {"MCS_", "sysmonthcal32"}, {"TBSTYLE_", "toolbarwindow32"},
    {"CCS_", "toolbarwindow32|msctls_statusbar32|rebarwindow32"}, {"SBARS_", "msctls_statusbar32"},
    {"RBBS_", ""}, {"UDS_", "msctls_updown32"}, {"PBS_", "msctls_progress32"}, {"TBS_", "msctls_trackbar32"},
    {"HDS_", "sysheader32"}, {"TTS_", "tooltips_class32"}, {"ACS_", "sysanimate32"}, {"PGS_", "syspager"}};

// The classes named in kFamilies. A class that starts with none of these counts as the program's
// own, and StyleMisuse then lets any family's style through.
const char* KnownClassPrefixes = "button|static|edit|richedit|combobox|listbox|scrollbar|syslistview32|"
                                 "systreeview32|systabcontrol32|sysdatetimepick32|sysmonthcal32|"
                                 "toolbarwindow32|msctls_statusbar32|rebarwindow32|msctls_updown32|"
                                 "msctls_progress32|msctls_trackbar32|sysheader32|tooltips_class32|"
                                 "sysanimate32|syspager";

// Tests the class as a prefix against each '|'-separated alternative, so "richedit20w" matches
// "richedit"; empty alternatives never match.
bool ClassMatches(const std::string& lowerClass, const std::string& alternatives)
{
    std::stringstream list(alternatives);
    std::string one;
    while (std::getline(list, one, '|'))
        if (!one.empty() && StartsWith(lowerClass, one.c_str()))
            return true;
    return false;
}

enum class StyleUse { DialogStyle, ControlStyle, ExStyle };

// Empty when the style may be used there; else why not.
std::string StyleMisuse(const std::string& name, StyleUse use, const std::string& className)
{
    // Checks run in a fixed order: the extended-style use first, then WS_EX_, WS_ and DS_ names,
    // then the families; a name in no family passes. Example: "BS_PUSHBUTTON" on class "Static"
    // finds the BS_ family with class "button". "static" is a known class but not a button, so the
    // answer is that the style does not belong to class "Static".
    bool ex = StartsWith(name, "WS_EX_");
    if (use == StyleUse::ExStyle)
        return ex ? "" : "is no extended window style";
    if (ex)
        return "is an extended style (it belongs after the style)";
    if (StartsWith(name, "WS_"))
        return "";
    if (StartsWith(name, "DS_"))
        return use == StyleUse::DialogStyle ? "" : "is a dialog style";
    if (use == StyleUse::DialogStyle)
        return "is no dialog style";
    // kFamilies is searched in order, and the first matching prefix decides; a family with an
    // empty class list is refused as a window style.
    for (const StyleFamily& f : kFamilies) {
        if (!StartsWith(name, f.prefix))
            continue;
        if (!*f.classPrefix)
            return "is no window style";
        std::string lowerClass = Lower(className);
        if (!ClassMatches(lowerClass, KnownClassPrefixes))
            return "";  // a class of the program's own: any control style may be its own
        return ClassMatches(lowerClass, f.classPrefix) ? "" : "does not belong to class \"" + className + "\"";
    }
    return "";
}

std::string CString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F || c == '?') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Always 0x followed by 8 upper-case hex digits, for example 0x50010000.
std::string Hex(uint32_t v)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", v);
    return buffer;
}

}  // namespace

// Begin and End stand for the braces and for the words BEGIN and END alike.
enum class Tok { Name, Number, String, Comma, Bar, Begin, End, Eof };

// number holds a value only for Number tokens; line counts from 1 and tags every error.
struct Token {
    Tok kind = Tok::Eof;
    std::string text;
    int64_t number = 0;
    int line = 0;
};

// Parses one script into the compiler m_c. It keeps a reference to the script text, so that text
// must outlive the parser; the constructor tokenizes the whole text before Run.
class ScriptParser {
public:
    ScriptParser(ResourceCompiler& compiler, const std::string& text, std::string fileName, std::string base)
        : m_c(compiler), m_text(text), m_file(std::move(fileName)), m_base(std::move(base))
    {
        Tokenize();
    }

    void Run()
    {
        // Run stops at the first statement that adds an error; resources from the statements
        // before it stay in the compiler.
        while (Peek().kind != Tok::Eof) {
            size_t errorsBefore = m_c.m_errors.size();
            Statement();
            if (m_c.m_errors.size() != errorsBefore)
                return;  // one error per script: what follows a broken statement would mislead
        }
    }

private:
    // Tokens
    void Tokenize()
    {
        // lineStart stays true through leading blanks. So a '#' that opens a line, even after
        // indentation, drops the whole line, while a '#' later on a line is an unexpected
        // character.
        size_t i = 0;
        int line = 1;
        bool lineStart = true;
        while (i < m_text.size()) {
            char c = m_text[i];
            if (c == '\n') {
                ++line;
                ++i;
                lineStart = true;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
                continue;
            }
            if (lineStart && c == '#') {  // preprocessor lines (#include of the id header) are not ours
                while (i < m_text.size() && m_text[i] != '\n')
                    ++i;
                continue;
            }
            lineStart = false;
            if (c == '/' && i + 1 < m_text.size() && m_text[i + 1] == '/') {
                while (i < m_text.size() && m_text[i] != '\n')
                    ++i;
                continue;
            }
            // An unclosed block comment runs to the end of the text; newlines inside it still
            // count toward line.
            if (c == '/' && i + 1 < m_text.size() && m_text[i + 1] == '*') {
                i += 2;
                while (i + 1 < m_text.size() && !(m_text[i] == '*' && m_text[i + 1] == '/')) {
                    if (m_text[i] == '\n')
                        ++line;
                    ++i;
                }
                i += 2;
                continue;
            }
            Token t;
            t.line = line;
            if (c == ',' || c == '|' || c == '{' || c == '}') {
                t.kind = c == ',' ? Tok::Comma : c == '|' ? Tok::Bar : c == '{' ? Tok::Begin : Tok::End;
                t.text = std::string(1, c);
                ++i;
            } else if (c == '"') {
                t.kind = Tok::String;
                ++i;
                bool closed = false;
                while (i < m_text.size()) {
                    char d = m_text[i];
                    if (d == '\n')
                        break;
                    // A doubled quote inside a string stands for one quote. A string cannot cross
                    // a line end, and reaching one leaves it unterminated.
                    if (d == '"' && i + 1 < m_text.size() && m_text[i + 1] == '"') {
                        t.text += '"';
                        i += 2;
                    } else if (d == '"') {
                        ++i;
                        closed = true;
                        break;
                    } else if (d == '\\' && i + 1 < m_text.size()) {
                        char e = m_text[i + 1];
                        t.text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'a' ? '\b' : e;
                        i += 2;
                    } else {
                        t.text += d;
                        ++i;
                    }
                }
                // A tokenizer error clears m_tokens, so Run meets the end at once and parses
                // nothing.
                if (!closed) {
                    m_c.Error(m_file, line, "unterminated string");
                    m_tokens.clear();
                    return;
                }
            } else if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && i + 1 < m_text.size() &&
                                                                       std::isdigit(static_cast<unsigned char>(m_text[i + 1])))) {
                // A '-' starts a number only when a digit follows it. The token then takes every
                // letter and digit after it, so "0x1F" and "100L" are each one token.
                size_t start = i;
                ++i;
                while (i < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[i]))))
                    ++i;
                t.kind = Tok::Number;
                t.text = m_text.substr(start, i - start);
                std::string digits = t.text;
                if (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l'))
                    digits.pop_back();
                char* end = nullptr;
                // Base 0: a 0x prefix means hex and a leading 0 means octal, so "010" is 8. Any
                // leftover character, as in "12ab", makes the number bad.
                t.number = std::strtoll(digits.c_str(), &end, 0);
                if (*end) {
                    m_c.Error(m_file, line, "bad number \"" + t.text + "\"");
                    m_tokens.clear();
                    return;
                }
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                size_t start = i;
                while (i < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[i])) || m_text[i] == '_'))
                    ++i;
                t.text = m_text.substr(start, i - start);
                // Names are letters, digits and underscores and never start with a digit.
                t.kind = t.text == "BEGIN" ? Tok::Begin : t.text == "END" ? Tok::End : Tok::Name;
            } else {
                m_c.Error(m_file, line, std::string("unexpected character '") + c + "'");
                m_tokens.clear();
                return;
            }
            m_tokens.push_back(t);
        }
        // Line of the text's end, used for errors about running out of input.
        m_eofLine = line;
    }

    const Token& Peek(size_t ahead = 0)
    {
        // Past the last token, Peek returns one shared end token, with its line set to the end of
        // the text.
        static Token eof;
        if (m_pos + ahead < m_tokens.size())
            return m_tokens[m_pos + ahead];
        eof.line = m_eofLine;
        return eof;
    }
    // Never moves past the end, so reading on keeps returning the end token.
    Token Next()
    {
        Token t = Peek();
        if (m_pos < m_tokens.size())
            ++m_pos;
        return t;
    }
    bool Failed() const { return m_failed; }
    // Only the first failure is recorded. Moving m_pos to the end makes every later Peek see the
    // end, so the parsing loops, which test Failed or the end token, stop.
    void Fail(int line, const std::string& message)
    {
        if (!m_failed)
            m_c.Error(m_file, line, message);
        m_failed = true;
        m_pos = m_tokens.size();
    }
    bool Accept(Tok kind)
    {
        if (Peek().kind != kind)
            return false;
        Next();
        return true;
    }
    bool AcceptName(const char* name)
    {
        if (Peek().kind != Tok::Name || Peek().text != name)
            return false;
        Next();
        return true;
    }
    void Expect(Tok kind, const char* what)
    {
        // The message reads, for example, expected ',' before "x", or names the end when the input
        // ran out.
        if (!Accept(kind))
            Fail(Peek().line, std::string("expected ") + what + (Peek().kind == Tok::Eof ? " at the end" : " before \"" + Peek().text + "\""));
    }
    std::string String(const char* what)
    {
        if (Peek().kind != Tok::String) {
            Fail(Peek().line, std::string("expected ") + what + " (a quoted text)");
            return {};
        }
        return Next().text;
    }
    // A number, or a name of the id header.
    int64_t Id(const char* what)
    {
        // A number passes unchecked; a name is looked up among the built-in ids first, then the
        // header's ids. Callers check the range.
        Token t = Next();
        if (t.kind == Tok::Number)
            return t.number;
        if (t.kind == Tok::Name) {
            if (auto b = BuiltInIds().find(t.text); b != BuiltInIds().end())
                return b->second;
            if (auto i = m_c.m_ids.find(t.text); i != m_c.m_ids.end())
                return i->second;
            Fail(t.line, "unknown name \"" + t.text + "\"");
            return 0;
        }
        Fail(t.line, std::string("expected ") + what);
        return 0;
    }
    // The 64-bit value is cast to int as it is.
    int Integer(const char* what)
    {
        Token t = Next();
        if (t.kind != Tok::Number) {
            Fail(t.line, std::string("expected ") + what + " (a number)");
            return 0;
        }
        return static_cast<int>(t.number);
    }
    // name | number | NOT name, joined by '|'; NOT removes from what came before.
    uint32_t Styles(uint32_t base, StyleUse use, const std::string& className)
    {
        // Terms apply left to right to a value that starts at base, so NOT can clear base bits
        // too: with base WS_CHILD | WS_VISIBLE, "WS_TABSTOP | NOT WS_VISIBLE" leaves WS_CHILD |
        // WS_TABSTOP. Numbers skip the name and misuse checks.
        uint32_t value = base;
        do {
            bool negate = AcceptName("NOT");
            Token t = Next();
            uint32_t bits = 0;
            if (t.kind == Tok::Number) {
                bits = static_cast<uint32_t>(t.number);
            } else if (t.kind == Tok::Name) {
                auto s = m_c.m_styles.find(t.text);
                if (s == m_c.m_styles.end()) {
                    Fail(t.line, "unknown style \"" + t.text + "\"");
                    return 0;
                }
                std::string misuse = StyleMisuse(t.text, use, className);
                if (!misuse.empty()) {
                    Fail(t.line, "style \"" + t.text + "\" " + misuse);
                    return 0;
                }
                bits = s->second;
            } else {
                Fail(t.line, "expected a style");
                return 0;
            }
            value = negate ? value & ~bits : value | bits;
        } while (Accept(Tok::Bar));
        return value;
    }

    // Statements
    void Statement()
    {
        // STRINGTABLE carries no id; every other statement is an id followed by a type word.
        if (AcceptName("STRINGTABLE")) {
            StringTable();
            return;
        }
        Token name = Peek();
        int64_t id = Id("a resource id");
        if (Failed())
            return;
        Token type = Next();
        if (type.kind != Tok::Name) {
            Fail(type.line, "expected a resource type after \"" + name.text + "\"");
            return;
        }
        // Checked after the type is read, so a missing type is reported before a bad id.
        if (id <= 0 || id > 0xFFFF) {
            Fail(name.line, "resource id " + std::to_string(id) + " is outside 1..65535");
            return;
        }
        if (type.text == "DIALOGEX" || type.text == "DIALOG")
            DialogStatement(static_cast<int>(id), name);
        else if (type.text == "MENU" || type.text == "MENUEX")
            MenuStatement(static_cast<int>(id), name);
        else if (type.text == "TOOLBAR")
            ToolbarStatement(static_cast<int>(id), name);
        else if (type.text == "ACCELERATORS")
            AcceleratorStatement(static_cast<int>(id), name);
        else if (type.text == "ICON" || type.text == "BITMAP" || type.text == "CURSOR" || type.text == "IMAGE")
            FileStatement(static_cast<int>(id), name, type.text);
        else
            Fail(type.line, "unknown resource type \"" + type.text + "\"");
    }

    // A linear search of one list; a later statement with the same id is refused and the first is
    // kept.
    template <class List>
    bool Unique(const List& list, int id, const Token& name, const char* kind)
    {
        for (const auto& r : list)
            if (r.id == id) {
                Fail(name.line, std::string("duplicate ") + kind + " id " + name.text);
                return false;
            }
        return true;
    }

    void DialogStatement(int id, const Token& name)
    {
        if (!Unique(m_c.m_dialogs, id, name, "dialog"))
            return;
        Dialog d;
        d.id = id;
        d.x = Integer("x");
        Expect(Tok::Comma, "','");
        d.y = Integer("y");
        Expect(Tok::Comma, "','");
        d.cx = Integer("width");
        Expect(Tok::Comma, "','");
        d.cy = Integer("height");
        bool styled = false;
        // This default is used only when no STYLE comes. A STYLE replaces the whole value, and
        // CAPTION adds WS_CAPTION only while no STYLE has been seen, so whenever a STYLE is
        // present WS_CAPTION comes only from that STYLE.
        uint32_t style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        while (!Failed() && Peek().kind == Tok::Name) {
            Token option = Next();
            if (option.text == "STYLE") {
                style = Styles(0, StyleUse::DialogStyle, "");
                styled = true;
            } else if (option.text == "EXSTYLE") {
                d.exStyle = Styles(0, StyleUse::ExStyle, "");
            } else if (option.text == "CAPTION") {
                d.caption = String("a caption");
                if (!styled)
                    style |= WS_CAPTION;
            } else if (option.text == "FONT") {
                d.pointSize = Integer("a point size");
                Expect(Tok::Comma, "','");
                d.faceName = String("a face name");
                // Weight, italic and character-set numbers after the face name are read and
                // dropped.
                while (!Failed() && Accept(Tok::Comma))
                    Integer("a font weight, italic flag or character set");
            } else if (option.text == "MENU") {
                d.menuId = static_cast<int>(Id("a menu id"));
            } else {
                Fail(option.line, "unknown dialog option \"" + option.text + "\"");
            }
        }
        // DS_SETFONT is added whenever a FONT named a face, whatever STYLE said.
        if (!d.faceName.empty())
            style |= DS_SETFONT;
        d.style = style;
        Expect(Tok::Begin, "BEGIN");
        std::set<int> ids;
        while (!Failed() && !Accept(Tok::End)) {
            DialogItem item = ControlStatement();
            if (Failed())
                return;
            // Control ids must differ within one dialog, except -1 (IDC_STATIC), which any number
            // of controls may share.
            if (item.id != -1 && !ids.insert(item.id).second) {
                // m_tokens[m_pos - 1] is the control's last token, so the error points at its
                // line.
                Fail(m_tokens[m_pos - 1].line, "duplicate control id " + std::to_string(item.id));
                return;
            }
            d.items.push_back(item);
        }
        // A dialog is stored only when its whole body parsed.
        if (!Failed())
            m_c.m_dialogs.push_back(d);
    }

    // layout sets the statement's shape. Text starts with the text, NoText has none, Icon takes a
    // text or an id, and Control is the general CONTROL form with its own class and style.
    struct Keyword {
        const char* name;
        const char* className;
        uint32_t style;
        enum Layout { Text, NoText, Icon, Control } layout;
    };

    // Keyword form: [text,] id, x, y, width, height [, style [, extended style]]. CONTROL form:
    // text, id, class, style, x, y, width, height [, extended style]. ICON may stop after x, y.
    DialogItem ControlStatement()
    {
        static const Keyword keywords[] = {
            {"LTEXT", "Static", 0x00020000, Keyword::Text},        {"RTEXT", "Static", 0x00020002, Keyword::Text},
            {"CTEXT", "Static", 0x00020001, Keyword::Text},        {"PUSHBUTTON", "Button", 0x00010000, Keyword::Text},
            {"DEFPUSHBUTTON", "Button", 0x00010001, Keyword::Text}, {"CHECKBOX", "Button", 0x00010002, Keyword::Text},
            {"AUTOCHECKBOX", "Button", 0x00010003, Keyword::Text}, {"RADIOBUTTON", "Button", 0x00010004, Keyword::Text},
            {"AUTORADIOBUTTON", "Button", 0x00010009, Keyword::Text}, {"STATE3", "Button", 0x00010005, Keyword::Text},
            {"AUTO3STATE", "Button", 0x00010006, Keyword::Text},   {"GROUPBOX", "Button", 0x00000007, Keyword::Text},
            {"EDITTEXT", "Edit", 0x00810000, Keyword::NoText},     {"COMBOBOX", "ComboBox", 0x00010001, Keyword::NoText},
            {"LISTBOX", "ListBox", 0x00800001, Keyword::NoText},   {"SCROLLBAR", "ScrollBar", 0x00000000, Keyword::NoText},
            {"ICON", "Static", 0x00000003, Keyword::Icon},         {"CONTROL", "", 0, Keyword::Control}};
        DialogItem item;
        Token word = Next();
        const Keyword* k = nullptr;
        for (const Keyword& candidate : keywords)
            if (word.kind == Tok::Name && word.text == candidate.name)
                k = &candidate;
        if (!k) {
            Fail(word.line, "unknown control \"" + word.text + "\"");
            return item;
        }
        item.className = k->className;
        // Every control starts from WS_CHILD | WS_VISIBLE plus its keyword's bits; styles from the
        // script are ORed onto this base, or taken off it with NOT.
        uint32_t base = WS_CHILD | WS_VISIBLE | k->style;
        if (k->layout == Keyword::Text || k->layout == Keyword::Control) {
            item.text = String("the control's text");
            Expect(Tok::Comma, "','");
        } else if (k->layout == Keyword::Icon) {
            // An icon given by id gets "#" and the number as its text, so id 101 gives "#101".
            if (Peek().kind == Tok::String)
                item.text = Next().text;
            else
                item.text = "#" + std::to_string(Id("an icon id"));
            Expect(Tok::Comma, "','");
        }
        item.id = static_cast<int>(Id("a control id"));
        Expect(Tok::Comma, "','");
        if (k->layout == Keyword::Control) {
            item.className = String("a window class");
            Expect(Tok::Comma, "','");
            item.style = Styles(base, StyleUse::ControlStyle, item.className);
            Expect(Tok::Comma, "','");
        }
        item.x = Integer("x");
        Expect(Tok::Comma, "','");
        item.y = Integer("y");
        if (k->layout == Keyword::Control) {
            Expect(Tok::Comma, "','");
            item.cx = Integer("width");
            Expect(Tok::Comma, "','");
            item.cy = Integer("height");
            if (Accept(Tok::Comma))
                item.exStyle = Styles(0, StyleUse::ExStyle, item.className);
            return item;
        }
        item.style = base;
        // For ICON the comma before the width is taken here, and without that comma the control
        // ends at x, y; the other keywords must have the comma.
        if (k->layout == Keyword::Icon && !Accept(Tok::Comma))
            return item;
        if (k->layout != Keyword::Icon)
            Expect(Tok::Comma, "','");
        item.cx = Integer("width");
        Expect(Tok::Comma, "','");
        item.cy = Integer("height");
        if (Accept(Tok::Comma)) {
            item.style = Styles(base, StyleUse::ControlStyle, item.className);
            if (Accept(Tok::Comma))
                item.exStyle = Styles(0, StyleUse::ExStyle, item.className);
        }
        return item;
    }

    // MENU and MENUEX are read the same way.
    void MenuStatement(int id, const Token& name)
    {
        if (!Unique(m_c.m_menus, id, name, "menu"))
            return;
        Menu menu;
        menu.id = id;
        MenuBody(menu, 0);
        if (!Failed())
            m_c.m_menus.push_back(menu);
    }

    uint32_t MenuOptions()
    {
        uint32_t flags = 0;
        while (!Failed() && Accept(Tok::Comma)) {
            Token t = Next();
            if (t.text == "GRAYED")
                flags |= MF_GRAYED;
            else if (t.text == "INACTIVE")
                flags |= MF_DISABLED;
            else if (t.text == "CHECKED")
                flags |= MF_CHECKED;
            else if (t.text == "MENUBARBREAK")
                flags |= MF_MENUBARBREAK;
            else if (t.text == "MENUBREAK")
                flags |= MF_MENUBREAK;
            else if (t.text == "HELP")
                flags |= MF_HELP;
            else
                Fail(t.line, "unknown menu option \"" + t.text + "\"");
        }
        return flags;
    }

    // Nested popups are flattened into one list in source order, each item tagged with its depth.
    // POPUP "File" BEGIN MENUITEM "Open", 1 END gives the popup at depth 0, then "Open" at depth 1
    // right after it. Each level needs its own BEGIN and END.
    void MenuBody(Menu& menu, int depth)
    {
        Expect(Tok::Begin, "BEGIN");
        while (!Failed() && !Accept(Tok::End)) {
            Token word = Next();
            MenuItem item;
            item.depth = depth;
            if (word.text == "MENUITEM") {
                // A separator gets the MF_SEPARATOR flag and has no text or options.
                if (AcceptName("SEPARATOR")) {
                    item.flags = MF_SEPARATOR;
                } else {
                    item.text = String("the item's text");
                    Expect(Tok::Comma, "','");
                    int64_t command = Id("a command id");
                    if (command <= 0 || command > 0xFFFF)
                        Fail(word.line, "command id " + std::to_string(command) + " is outside 1..65535");
                    // After a bad command id the item is still pushed, but Failed keeps the menu
                    // from being stored.
                    item.id = static_cast<uint32_t>(command);
                    item.flags = MenuOptions();
                }
                menu.items.push_back(item);
            } else if (word.text == "POPUP") {
                item.text = String("the popup's text");
                item.flags = MF_POPUP | MenuOptions();
                menu.items.push_back(item);
                MenuBody(menu, depth + 1);
            } else {
                Fail(word.line, "expected MENUITEM or POPUP, not \"" + word.text + "\"");
            }
        }
    }

    // Each entry is BUTTON id [,] "text" [DROPDOWN] or SEPARATOR; the comma after the id is
    // optional.
    void ToolbarStatement(int id, const Token& name)
    {
        if (!Unique(m_c.m_toolbars, id, name, "toolbar"))
            return;
        Toolbar bar;
        bar.id = id;
        bar.buttonWidth = Integer("the button width");
        Expect(Tok::Comma, "','");
        bar.buttonHeight = Integer("the button height");
        Expect(Tok::Begin, "BEGIN");
        std::set<uint32_t> ids;
        while (!Failed() && !Accept(Tok::End)) {
            Token word = Next();
            ToolbarButton button;
            // A separator is pushed as a default ToolbarButton, and nothing after the word is
            // read.
            if (word.text == "SEPARATOR") {
                bar.buttons.push_back(button);
                continue;
            }
            if (word.text != "BUTTON") {
                Fail(word.line, "expected BUTTON or SEPARATOR, not \"" + word.text + "\"");
                return;
            }
            Token idToken = Peek();
            int64_t command = Id("a command id");
            if (!Failed() && (command <= 0 || command > 0xFFFF))
                Fail(idToken.line, "command id " + std::to_string(command) + " is outside 1..65535");
            button.id = static_cast<uint32_t>(command);
            if (!Failed() && !ids.insert(button.id).second)
                Fail(idToken.line, "duplicate button id " + idToken.text);
            Accept(Tok::Comma);
            button.text = String("the button's text");
            button.dropDown = AcceptName("DROPDOWN");
            bar.buttons.push_back(button);
        }
        if (!Failed())
            m_c.m_toolbars.push_back(bar);
    }

    // Names before BEGIN are skipped unread. All STRINGTABLE blocks of all scripts share
    // m_strings, so each id may appear only once overall.
    void StringTable()
    {
        while (!Failed() && Peek().kind == Tok::Name && Peek().text != "BEGIN")
            Next();  // LANGUAGE and memory options say nothing here
        Expect(Tok::Begin, "BEGIN");
        while (!Failed() && !Accept(Tok::End)) {
            Token idToken = Peek();
            int64_t id = Id("a string id");
            Accept(Tok::Comma);
            std::string text = String("the string");
            if (Failed())
                return;
            // String ids may be 0, unlike resource and command ids, which start at 1.
            if (id < 0 || id > 0xFFFF) {
                Fail(idToken.line, "string id " + std::to_string(id) + " is outside 0..65535");
                return;
            }
            if (!m_c.m_strings.emplace(static_cast<uint32_t>(id), text).second) {
                Fail(idToken.line, "duplicate string id " + idToken.text);
                return;
            }
        }
    }

    void AcceleratorStatement(int id, const Token& name)
    {
        if (!Unique(m_c.m_accelerators, id, name, "accelerator table"))
            return;
        AcceleratorTable table;
        table.id = id;
        Expect(Tok::Begin, "BEGIN");
        while (!Failed() && !Accept(Tok::End)) {
            Token event = Next();
            Accelerator a;
            int key = 0;
            bool control = false;
            if (event.kind == Tok::String) {
                // "^C" gives the control character, 'C' (67) minus '@' (64), which is 3; "a" alone
                // gives 97.
                if (event.text.size() == 2 && event.text[0] == '^') {
                    key = std::toupper(static_cast<unsigned char>(event.text[1])) - '@';
                    control = true;
                } else if (event.text.size() == 1) {
                    key = static_cast<unsigned char>(event.text[0]);
                } else {
                    Fail(event.line, "bad accelerator key \"" + event.text + "\"");
                    return;
                }
            } else if (event.kind == Tok::Number) {
                key = static_cast<int>(event.number);
            } else if (auto vk = VirtualKeys().find(event.text); event.kind == Tok::Name && vk != VirtualKeys().end()) {
                key = vk->second;
            } else {
                Fail(event.line, "unknown key \"" + event.text + "\"");
                return;
            }
            Expect(Tok::Comma, "','");
            int64_t command = Id("a command id");
            a.command = static_cast<uint16_t>(command);
            bool virtualKey = false;
            while (!Failed() && Accept(Tok::Comma)) {
                Token t = Next();
                if (t.text == "VIRTKEY")
                    virtualKey = true;
                else if (t.text == "ASCII")
                    virtualKey = false;
                else if (t.text == "NOINVERT")
                    a.virt |= FNOINVERT;
                else if (t.text == "SHIFT")
                    a.virt |= FSHIFT;
                else if (t.text == "CONTROL")
                    a.virt |= FCONTROL;
                else if (t.text == "ALT")
                    a.virt |= FALT;
                else
                    Fail(t.line, "unknown accelerator option \"" + t.text + "\"");
            }
            if (virtualKey) {
                a.virt |= FVIRTKEY;
                if (event.kind == Tok::String)
                    key = control ? key + '@' : std::toupper(key);
                if (control)
                    a.virt |= FCONTROL;
            } else if ((a.virt & (FSHIFT | FCONTROL | FALT)) && !Failed()) {
                // Without VIRTKEY the key is a character, and the modifiers are refused.
                Fail(event.line, "SHIFT, CONTROL and ALT need VIRTKEY");
            }
            // Two entries clash only when both key and flags match, so "a" and "a" with VIRTKEY
            // (97 and 65) can stand together.
            for (const Accelerator& other : table.entries)
                if (!Failed() && other.key == key && other.virt == (a.virt | (virtualKey ? FVIRTKEY : 0)))
                    Fail(event.line, "duplicate accelerator key");
            a.key = static_cast<uint16_t>(key);
            table.entries.push_back(a);
        }
        if (!Failed())
            m_c.m_accelerators.push_back(table);
    }

    // The same id may be used once per kind, so an icon and a bitmap can share it.
    void FileStatement(int id, const Token& name, const std::string& type)
    {
        FileItem item;
        item.kind = type == "ICON" ? "Icon" : type == "BITMAP" ? "Bitmap" : type == "IMAGE" ? "Image" : "Cursor";
        for (const FileItem& other : m_c.m_files)
            if (other.kind == item.kind && other.id == id) {
                Fail(name.line, "duplicate " + Lower(type) + " id " + name.text);
                return;
            }
        item.id = id;
        Token file = Peek();
        item.fileName = String("a file name");
        if (type == "CURSOR" && AcceptName("HOTSPOT")) {
            item.hotX = Integer("the hot spot's x");
            Expect(Tok::Comma, "','");
            item.hotY = Integer("the hot spot's y");
        }
        if (Failed())
            return;
        // A name with ".." anywhere in it, or one starting with '/', is refused. Other names are
        // read relative to the base folder, or as given when there is none.
        if (item.fileName.find("..") != std::string::npos || (!item.fileName.empty() && item.fileName[0] == '/')) {
            Fail(file.line, "file \"" + item.fileName + "\" must lie inside the resource folder");
            return;
        }
        std::string path = m_base.empty() ? item.fileName : m_base + "/" + item.fileName;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Fail(file.line, "cannot read \"" + path + "\"");
            return;
        }
        // The whole file is read into bytes, and every path read is kept in m_filesRead.
        item.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        m_c.m_filesRead.push_back(path);
        m_c.m_files.push_back(item);
    }

    ResourceCompiler& m_c;
    const std::string& m_text;
    std::string m_file, m_base;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_eofLine = 1;
    bool m_failed = false;
};

void ResourceCompiler::Error(const std::string& fileName, int line, const std::string& message)
{
    m_errors.push_back(fileName + ":" + std::to_string(line) + ": " + message);
}

// Reads only lines that start with the style macro, in the form NAME, hexadecimal value, and skips
// all other lines; %lx also takes an optional 0x prefix. Bad or repeated lines are each reported
// and reading goes on; the result is true only if no error was added.
bool ResourceCompiler::LoadStyles(const std::string& text, const std::string& fileName)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    size_t errorsBefore = m_errors.size();
    while (std::getline(lines, line)) {
        ++number;
        if (!StartsWith(line, "TROV_STYLE("))
            continue;
        char name[128];
        unsigned long value = 0;
        if (std::sscanf(line.c_str(), "TROV_STYLE(%127[A-Z0-9_], %lx)", name, &value) != 2) {
            Error(fileName, number, "unreadable style line");
            continue;
        }
        if (!m_styles.emplace(name, static_cast<uint32_t>(value)).second)
            Error(fileName, number, std::string("duplicate style ") + name);
    }
    return m_errors.size() == errorsBefore;
}

bool ResourceCompiler::LoadIds(const std::string& text, const std::string& fileName)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    size_t errorsBefore = m_errors.size();
    while (std::getline(lines, line)) {
        ++number;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line.compare(first, 2, "//") == 0 || line.compare(first, 12, "#pragma once") == 0)
            continue;
        std::istringstream words(line.substr(first));
        std::string define, name, value, rest;
        words >> define >> name >> value >> rest;
        char* end = nullptr;
        long long number64 = value.empty() ? 0 : std::strtoll(value.c_str(), &end, 0);
        // value.empty() is tested before *end, so end, still null for an empty value, is never
        // read.
        if (define != "#define" || name.empty() || value.empty() || *end || (!rest.empty() && !StartsWith(rest, "//"))) {
            Error(fileName, number, "expected \"#define NAME number\"");
            continue;
        }
        // Built-in names are refused, and so are names already defined in this header or an
        // earlier one.
        if (BuiltInIds().count(name) || !m_ids.emplace(name, number64).second)
            Error(fileName, number, "name " + name + " defined twice");
    }
    return m_errors.size() == errorsBefore;
}

bool ResourceCompiler::Compile(const std::string& text, const std::string& fileName, const std::string& baseFolder)
{
    size_t errorsBefore = m_errors.size();
    // Tokenizing stops at its first error and Fail records only the first, so one Compile adds at
    // most one error.
    ScriptParser(*this, text, fileName, baseFolder).Run();
    return m_errors.size() == errorsBefore;
}

// Writes the tables in a fixed order: dialogs with their control arrays, then menus, toolbars,
// strings, accelerators and files, then the bundle and the function that registers it.
std::string ResourceCompiler::EmitSource(const std::string& function) const
{
    std::ostringstream out;
    out << "// Written by rc2cpp from the resource scripts: edit those, not this file.\n"
        << "#include \"platform/ui/ResourceTable.h\"\n\nnamespace {\nusing namespace platform::ui;\n\n";
    for (const Dialog& d : m_dialogs) {
        // Control arrays have no end entry, so a dialog without controls gets no array, which
        // would be empty; it gets nullptr instead.
        if (!d.items.empty()) {
            out << "const DialogItemResource dialogItems" << d.id << "[] = {\n";
            for (const DialogItem& i : d.items)
                out << "    {" << CString(i.className) << ", " << CString(i.text) << ", " << Hex(i.style) << ", "
                    << Hex(i.exStyle) << ", " << i.x << ", " << i.y << ", " << i.cx << ", " << i.cy << ", " << i.id
                    << "},\n";
            out << "};\n";
        }
    }
    out << "const DialogResource dialogs[] = {\n";
    for (const Dialog& d : m_dialogs)
        out << "    {" << d.id << ", " << Hex(d.style) << ", " << Hex(d.exStyle) << ", " << d.x << ", " << d.y << ", "
            << d.cx << ", " << d.cy << ", " << CString(d.caption) << ", " << d.menuId << ", " << d.pointSize << ", "
            << CString(d.faceName) << ", " << (d.items.empty() ? "nullptr" : "dialogItems" + std::to_string(d.id))
            << ", " << d.items.size() << "},\n";
    // Every outer table ends with an empty {} entry, which the sizes given to the bundle do not
    // count. The item arrays of menus, toolbars and accelerators end the same way, so none of them
    // is ever empty.
    out << "    {}};\n";
    for (const Menu& m : m_menus) {
        out << "const MenuItemResource menuItems" << m.id << "[] = {\n";
        for (const MenuItem& i : m.items)
            out << "    {" << i.depth << ", " << Hex(i.flags) << ", " << i.id << ", " << CString(i.text) << "},\n";
        out << "    {}};\n";
    }
    out << "const MenuResource menus[] = {\n";
    for (const Menu& m : m_menus)
        out << "    {" << m.id << ", menuItems" << m.id << ", " << m.items.size() << "},\n";
    out << "    {}};\n";
    for (const Toolbar& t : m_toolbars) {
        out << "const ToolbarButtonResource toolbarButtons" << t.id << "[] = {\n";
        for (const ToolbarButton& b : t.buttons)
            out << "    {" << b.id << ", " << CString(b.text) << ", " << (b.dropDown ? "true" : "false") << "},\n";
        out << "    {}};\n";
    }
    out << "const ToolbarResource toolbars[] = {\n";
    for (const Toolbar& t : m_toolbars)
        out << "    {" << t.id << ", " << t.buttonWidth << ", " << t.buttonHeight << ", toolbarButtons" << t.id << ", "
            << t.buttons.size() << "},\n";
    out << "    {}};\n";
    out << "const StringResource strings[] = {\n";
    for (const auto& [id, text] : m_strings)
        out << "    {" << id << ", " << CString(text) << "},\n";
    out << "    {}};\n";
    for (const AcceleratorTable& a : m_accelerators) {
        out << "const AcceleratorEntryResource acceleratorEntries" << a.id << "[] = {\n";
        for (const Accelerator& e : a.entries)
            out << "    {" << int(e.virt) << ", " << e.key << ", " << e.command << "},\n";
        out << "    {}};\n";
    }
    out << "const AcceleratorResource accelerators[] = {\n";
    for (const AcceleratorTable& a : m_accelerators)
        out << "    {" << a.id << ", acceleratorEntries" << a.id << ", " << a.entries.size() << "},\n";
    out << "    {}};\n";
    for (size_t f = 0; f < m_files.size(); ++f) {
        out << "const unsigned char fileBytes" << f << "[] = {";
        for (size_t b = 0; b < m_files[f].bytes.size(); ++b)
            out << (b % 24 ? "" : "\n    ") << int(m_files[f].bytes[b]) << ",";
        // A 0 byte follows each file, so even an empty file gives a non-empty array; the size
        // written into files is the real one. A 3-byte file has 4 array entries and size 3.
        out << "\n    0};\n";
    }
    out << "const FileResource files[] = {\n";
    for (size_t f = 0; f < m_files.size(); ++f)
        out << "    {FileResourceKind::" << m_files[f].kind << ", " << m_files[f].id << ", " << CString(m_files[f].fileName)
            << ", fileBytes" << f << ", " << m_files[f].bytes.size() << ", " << m_files[f].hotX << ", "
            << m_files[f].hotY << "},\n";
    out << "    {}};\n\n";
    out << "const ResourceBundle bundle = {" << CString(function) << ", dialogs, " << m_dialogs.size() << ", menus, "
        << m_menus.size() << ", toolbars, " << m_toolbars.size() << ", strings, " << m_strings.size()
        << ", accelerators, " << m_accelerators.size() << ", files, " << m_files.size() << "};\n";
    out << "}  // namespace\n\n";
    // The function may be namespace-qualified (platform::ui::RegisterLayerResources).
    std::string qualified = function;
    // The last "::" splits the scope from the name: "platform::ui::RegisterLayerResources" gives
    // namespace platform::ui holding RegisterLayerResources. Without "::", the function sits at
    // global scope.
    size_t colon = qualified.rfind("::");
    if (colon != std::string::npos)
        out << "namespace " << qualified.substr(0, colon) << " {\nvoid " << qualified.substr(colon + 2)
            << "() { ResourceTable::Register(bundle); }\n}\n";
    else
        out << "void " << qualified << "() { ResourceTable::Register(bundle); }\n";
    return out.str();
}

}  // namespace rc2cpp
