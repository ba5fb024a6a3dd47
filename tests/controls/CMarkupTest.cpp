/*
 * Exercises CMarkup, a text-held XML document that is parsed, navigated and edited in place.
 * Navigation uses FindElement, IntoElement and OutOfElement, and edits insert text at the current
 * position. Typed Add and Get calls write values and read them back with defaults and clamping.
 * Other tests cover indentation, saving and loading files, parse errors with their reasons, and
 * copies. Walk and Outline rebuild a document's structure through navigation alone. TempFolder,
 * ReadBytes and RunCommand support the file test, which checks the saved file with xmllint.
 */
#include "controls/CMarkup.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// New documents start from this declaration text, and the expected outputs append to it.
const char* const DECLARATION = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n";

// Tag names and texts of every element of a freshly parsed text, walked through the navigation.
void Walk(CMarkup& markup, std::string& out)
{
    for (;;) {
        // The search runs on a copy, because a failed FindElement on markup itself could move its
        // position; copies carry the navigation but are independent.
        CMarkup probe = markup;
        if (!probe.FindElement())
            return;
        CString text;
        // GetString moves markup onto the next element, the one the probe found, and reads its
        // text; GetTagName then names that element. The recursion makes outputs such as
        // "R[](A[1]())".
        markup.GetString(text, CString(""), CString(""));
        out += std::string(markup.GetTagName()) + "[" + std::string(text) + "]";
        ASSERT_TRUE(markup.IntoElement());
        out += "(";
        Walk(markup, out);
        out += ")";
        ASSERT_TRUE(markup.OutOfElement());
    }
}

std::string Outline(const CString& text)
{
    CMarkup markup(text);
    std::string out;
    Walk(markup, out);
    return out;
}

// mkdtemp replaces the XXXXXX suffix in place and returns null on failure. The empty string then
// returned is what the callers assert against.
std::string TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "trov-markup-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

// The file is read in binary mode so carriage returns reach the test exactly as stored.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Status is pclose's result, or -1 when popen fails. Trailing newlines are stripped so an xpath
// result compares directly with the expected text.
std::string RunCommand(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    status = pclose(pipe);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    return output;
}

// The profile-like document the tests write: declaration, a root and nested typed values.
void WriteProfile(IMarkup& xml)
{
    // Each Add call appends a child at the current level. IntoElement after adding an element
    // makes the following Adds its children, and OutOfElement goes back up one level. The first
    // View gets typed children, the second only an attribute, and the last OutOfElement returns to
    // the document level.
    ASSERT_TRUE(xml.AddElement("Profiles"));
    ASSERT_TRUE(xml.IntoElement());
    xml.AddInt("Count", 2);
    xml.AddElement("View");
    xml.IntoElement();
    xml.AddString("Name", "Speed <&> \"rpm\"");
    xml.AddString(CString("Driver"), CString("J\u00fcrgen"));
    // 0x00FF8000 is written in decimal, as 16711680 + 32768 = 16744448.
    xml.AddULong("Colour", 0x00FF8000);
    xml.AddFloat("Scale", 1.5f);
    xml.AddBOOL("Visible", TRUE);
    xml.AddBool("Tiled", false);
    xml.AddColor("Back", 0x00FFFFFF);
    xml.AddElement("Empty");
    xml.OutOfElement();
    xml.AddElement("View");
    xml.SetAttribute("slot", "1");
    xml.OutOfElement();
}

} // namespace

// A declaration alone is not well formed, yet AddElement still appends one root as
// "<Status/>\r\n". A second root is refused and leaves the text as it was. DeleteMarkup accepts a
// null pointer.
TEST(CMarkup, DeclarationAloneParsesNothingAndTakesOneRoot)
{
    IMarkup* xml = CreateMarkup(DECLARATION);
    ASSERT_NE(xml, nullptr);
    auto* markup = static_cast<CMarkup*>(xml);
    EXPECT_FALSE(markup->IsWellFormed());
    EXPECT_EQ(markup->GetError(), "Element tag not found");

    EXPECT_TRUE(xml->AddElement("Status"));
    EXPECT_EQ(xml->GetDocument(), CString(DECLARATION) + "<Status/>\r\n");
    EXPECT_FALSE(xml->AddElement("Second"));
    EXPECT_EQ(xml->GetDocument(), CString(DECLARATION) + "<Status/>\r\n");
    DeleteMarkup(xml);
    DeleteMarkup(nullptr);
}

TEST(CMarkup, WrittenProfileIndentsAndReadsBackInOrder)
{
    IMarkup* xml = CreateMarkup(DECLARATION);
    WriteProfile(*xml);
    CString indented;
    xml->GetIndentedDocument(indented);
    EXPECT_EQ(indented, CString(DECLARATION) + "<Profiles>\r\n"
                                               "\t<Count>2</Count>\r\n"
                                               "\t<View>\r\n"
                                               "\t\t<Name>Speed &lt;&amp;&gt; \"rpm\"</Name>\r\n"
                                               "\t\t<Driver>J\u00fcrgen</Driver>\r\n"
                                               "\t\t<Colour>16744448</Colour>\r\n"
                                               "\t\t<Scale>1.500000</Scale>\r\n"
                                               "\t\t<Visible>1</Visible>\r\n"
                                               "\t\t<Tiled>0</Tiled>\r\n"
                                               "\t\t<Back>16777215</Back>\r\n"
                                               "\t\t<Empty/>\r\n"
                                               "\t</View>\r\n"
                                               "\t<View slot=\"1\"/>\r\n"
                                               "</Profiles>\r\n");
    DeleteMarkup(xml);

    // This reader starts with no text and takes the indented document through SetDocument.
    IMarkup* reader = CreateMarkup(nullptr);
    ASSERT_TRUE(reader->SetDocument(indented));
    ASSERT_TRUE(reader->FindElement("Profiles"));
    ASSERT_TRUE(reader->IntoElement());
    int count = 0;
    // The arguments are the value, the element name, the default, then the minimum and maximum.
    reader->GetInt(count, "Count", 0, 0, 8);
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(reader->FindElement("View"));
    ASSERT_TRUE(reader->IntoElement());
    CString name;
    reader->GetString(name, "Name", "none");
    EXPECT_EQ(name, "Speed <&> \"rpm\"");
    DWORD colour = 0;
    reader->GetULong(colour, "Colour", 0, 0, 0xFFFFFFFF);
    EXPECT_EQ(colour, 0x00FF8000u);
    float scale = 0;
    reader->GetFloat(scale, "Scale", 0.0f, 0.1f, 10.0f);
    EXPECT_EQ(scale, 1.5f);
    bool tiled = true;
    BOOL visible = FALSE;
    reader->GetBOOL(visible, "Visible", FALSE);
    reader->GetBool(tiled, "Tiled", true);
    EXPECT_EQ(visible, TRUE);
    EXPECT_FALSE(tiled);
    COLORREF back = 0;
    reader->GetColor(back, "Back", 0);
    EXPECT_EQ(back, 0x00FFFFFFu);
    EXPECT_TRUE(reader->OutOfElement());
    EXPECT_TRUE(reader->FindElement("View"));
    EXPECT_EQ(static_cast<CMarkup*>(reader)->GetAttrib("slot"), "1");
    DeleteMarkup(reader);
}

// xmllint checks the saved file's well-formedness and reads one text and one attribute back
// through xpath. Saving into a folder that does not exist must raise a CFileException. The catch
// turns only that kind into std::runtime_error; any other CException is deleted and swallowed,
// which fails the EXPECT_THROW.
TEST(CMarkup, SavedFileIsWellFormedForAnOutsideParser)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "/profile.pml";
    CMarkup xml(DECLARATION);
    WriteProfile(xml);
    xml.SaveFile(path.c_str());

    const std::string bytes = ReadBytes(path);
    EXPECT_NE(bytes.find("<Profiles>\r\r\n"), std::string::npos) << "text-mode stream: LF becomes CR LF";
    EXPECT_NE(bytes.find("J\xFCrgen"), std::string::npos) << "stored as Windows-1252";

    int status = 0;
    // stderr is folded into the pipe so parse messages stay out of the test output; status 0 means
    // xmllint accepted the file.
    RunCommand("xmllint --noout '" + path + "' 2>&1", status);
    EXPECT_EQ(status, 0);
    const std::string name =
        RunCommand("xmllint --xpath 'string(/Profiles/View[1]/Name)' '" + path + "'", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(name, "Speed <&> \"rpm\"");
    const std::string slot =
        RunCommand("xmllint --xpath 'string(/Profiles/View[2]/@slot)' '" + path + "'", status);
    EXPECT_EQ(slot, "1");

    // Loading positions the reader on the root's children.
    CMarkup loaded;
    loaded.LoadFile(path.c_str());
    int count = 0;
    loaded.GetInt(count, "Count", -1);
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(loaded.FindElement("View"));
    ASSERT_TRUE(loaded.IntoElement());
    CString driver;
    loaded.GetString(driver, "Driver", "");
    EXPECT_EQ(driver, "J\u00fcrgen");

    // A file that cannot be opened leaves the document as it was.
    loaded.LoadFile((folder + "/missing.pml").c_str());
    loaded.LoadFile(folder.c_str());
    EXPECT_TRUE(loaded.IsWellFormed());

    EXPECT_THROW(
        {
            try {
                xml.SaveFile((folder + "/no/such/folder/x.pml").c_str());
            } catch (CException* e) {
                const bool isFile = e->IsKindOf(RUNTIME_CLASS(CFileException));
                e->Delete();
                if (isFile)
                    throw std::runtime_error("file exception");
            }
        },
        std::runtime_error);
    std::filesystem::remove_all(folder);
}

// A can be self-closing, self-closing with an attribute, an empty pair, or already holding a
// child. In every form, adding B opens A so that each tag ends with CRLF. The space before "/>"
// survives as "<A x=\"1\" >".
TEST(CMarkup, AddingIntoEmptyOrBareElementsPutsEachTagOnItsOwnLine)
{
    struct Case
    {
        const char* before;
        const char* afterFirstAdd;
        const char* afterMoreEdits;
    } cases[] = {
        {"<Root><A/></Root>", "<Root><A>\r\n<B>1</B>\r\n</A></Root>",
         "<Root z=\"1\"><A>\r\n<B>1</B>\r\n<D/>\r\n</A><E>5</E>\r\n</Root>"},
        {"<Root><A x=\"1\" /></Root>", "<Root><A x=\"1\" >\r\n<B>1</B>\r\n</A></Root>",
         "<Root z=\"1\"><A x=\"1\" >\r\n<B>1</B>\r\n<D/>\r\n</A><E>5</E>\r\n</Root>"},
        {"<Root><A></A></Root>", "<Root><A>\r\n<B>1</B>\r\n</A></Root>",
         "<Root z=\"1\"><A>\r\n<B>1</B>\r\n<D/>\r\n</A><E>5</E>\r\n</Root>"},
        {"<Root><A>\r\n<C/>\r\n</A></Root>", "<Root><A>\r\n<C/>\r\n<B>1</B>\r\n</A></Root>",
         "<Root z=\"1\"><A>\r\n<C/>\r\n<B>1</B>\r\n<D/>\r\n</A><E>5</E>\r\n</Root>"},
    };
    for (const Case& c : cases) {
        CMarkup xml(c.before);
        ASSERT_TRUE(xml.FindElement("Root")) << c.before;
        ASSERT_TRUE(xml.IntoElement());
        ASSERT_TRUE(xml.FindElement("A"));
        ASSERT_TRUE(xml.IntoElement());
        ASSERT_TRUE(xml.AddElement("B", "1"));
        EXPECT_EQ(xml.GetDocument(), c.afterFirstAdd);
        EXPECT_EQ(xml.GetTagName(), "B");

        // Further edits place their text by the recorded positions, so a stale one shows here.
        ASSERT_TRUE(xml.AddElement("D"));
        ASSERT_TRUE(xml.OutOfElement());
        ASSERT_TRUE(xml.AddElement("E", "5"));
        ASSERT_TRUE(xml.OutOfElement());
        // After two OutOfElement calls, Root is current. IntoElement then returns to E, the child
        // that was last current.
        ASSERT_TRUE(xml.SetAttribute("z", "1"));
        EXPECT_EQ(xml.GetDocument(), c.afterMoreEdits);
        ASSERT_TRUE(xml.IntoElement());
        EXPECT_EQ(xml.GetTagName(), "E");
    }
}

// A second SetAttribute on the same name replaces its value, and < and > in the value become
// entities. C2 goes straight after C inside B, and B2 after B at the root's level. The quotes and
// apostrophe in an attribute value are escaped and read back unescaped by GetAttrib. The comment
// after the root is left as it was. Outline reparses the edited text to confirm its structure.
TEST(CMarkup, EditsKeepPositionsInStepWithTheText)
{
    CMarkup xml("<R>\r\n<A>1</A>\r\n<B><C>3</C></B>\r\n<D/>\r\n</R>\r\n<!-- after -->");
    ASSERT_TRUE(xml.FindElement());
    ASSERT_TRUE(xml.SetAttribute("version", "2"));
    ASSERT_TRUE(xml.IntoElement());
    ASSERT_TRUE(xml.FindElement("A"));
    ASSERT_TRUE(xml.SetAttribute("unit", "m/s"));
    ASSERT_TRUE(xml.SetAttribute("unit", "km/h <fast>"));
    ASSERT_TRUE(xml.FindElement("B"));
    ASSERT_TRUE(xml.IntoElement());
    ASSERT_TRUE(xml.FindElement("C"));
    ASSERT_TRUE(xml.AddElement("C2", "x&y"));
    ASSERT_TRUE(xml.OutOfElement());
    ASSERT_TRUE(xml.AddElement("B2"));
    ASSERT_TRUE(xml.SetAttribute("q", "it's \"so\""));

    EXPECT_EQ(
        xml.GetDocument(),
        "<R version=\"2\">\r\n<A unit=\"km/h &lt;fast&gt;\">1</A>\r\n<B><C>3</C><C2>x&amp;y</C2>\r\n</B>\r\n"
        "<B2 q=\"it&apos;s &quot;so&quot;\"/>\r\n<D/>\r\n</R>\r\n<!-- after -->");
    EXPECT_EQ(xml.GetAttrib("q"), "it's \"so\"");
    ASSERT_TRUE(xml.FindElement("D"));
    ASSERT_TRUE(xml.OutOfElement());
    EXPECT_EQ(xml.GetAttrib("version"), "2");
    EXPECT_EQ(Outline(xml.GetDocument()), "R[](A[1]()B[](C[3]()C2[x&y]())B2[]()D[]())");
}

// With no current element, IntoElement and SetAttribute fail, and at document level OutOfElement
// fails. GetString("A") skips Ab because the whole name must match, and it leaves A current.
// FindChildElem finds Y while R stays current, so IntoElement then enters Y.
TEST(CMarkup, NavigationFollowsTheStateTable)
{
    CMarkup xml("<R><Ab>1</Ab><A>2</A><B>3</B></R>");
    EXPECT_FALSE(xml.IntoElement()) << "no current element";
    EXPECT_FALSE(xml.OutOfElement()) << "document level";
    EXPECT_FALSE(xml.SetAttribute("a", "b"));
    ASSERT_TRUE(xml.FindElement("R"));
    ASSERT_TRUE(xml.IntoElement());

    CString text;
    xml.GetString(text, "A", "-");
    EXPECT_EQ(text, "2") << "a name does not match a longer tag";
    EXPECT_FALSE(xml.FindElement("Ab")) << "search continues after the current element";
    EXPECT_TRUE(xml.FindElement());
    EXPECT_EQ(xml.GetTagName(), "B");

    // Out and back in returns to the element that was current.
    ASSERT_TRUE(xml.OutOfElement());
    EXPECT_EQ(xml.GetTagName(), "R");
    ASSERT_TRUE(xml.IntoElement());
    EXPECT_EQ(xml.GetTagName(), "B");

    CMarkup child("<R><X/><Y>7</Y></R>");
    ASSERT_TRUE(child.FindChildElem("Y"));
    EXPECT_EQ(child.GetTagName(), "R");
    ASSERT_TRUE(child.IntoElement());
    EXPECT_EQ(child.GetTagName(), "Y");
}

// Leading spaces are accepted and digits stop at the first non-digit, so "12abc" gives 12. Text
// without digits, or empty text, gives the default 99. Values below the minimum or above the
// maximum are clamped. With min 7 above max 3, the 5 ends at the maximum, 3.
TEST(CMarkup, TypedGettersConvertClampAndDefault)
{
    struct Case
    {
        const char* text;
        int min;
        int max;
        int expected;
    } cases[] = {
        {"42", -100, 100, 42}, {"  -7", -100, 100, -7}, {"12abc", -100, 100, 12}, {"abc", -100, 100, 99},
        {"", -100, 100, 99},   {"0", 1, 10, 1},         {"11", 1, 10, 10},        {"5", 7, 3, 3},
    };
    for (const Case& c : cases) {
        CMarkup xml((std::string("<R><N>") + c.text + "</N></R>").c_str());
        xml.FindElement();
        xml.IntoElement();
        int value = 0;
        xml.GetInt(value, "N", 99, c.min, c.max);
        EXPECT_EQ(value, c.expected) << c.text;
    }

    // A word of 65537 reads as 1, and a byte of 257 also as 1. "2" reads as true, and "abc" as a
    // float gives the default 4.5. U 5 clamps up to 6, D 2.5 down to 2.0, and L -5 up to -3. A
    // missing BOOL with default 5 comes back as TRUE.
    CMarkup xml("<R><W>65537</W><Y>257</Y><B>2</B><F>abc</F><U>5</U><M>9</M><D>2.5</D><L>-5</L></R>");
    xml.FindElement();
    xml.IntoElement();
    int missing = 0;
    xml.GetInt(missing, "Nothing", 3);
    EXPECT_EQ(missing, 3);
    EXPECT_EQ(xml.GetTagName(), "") << "a missing element leaves the navigation alone";
    WORD word = 0;
    xml.GetWord(word, "W", 0);
    EXPECT_EQ(word, 1);
    BYTE byte = 0;
    xml.GetByte(byte, "Y", 0);
    EXPECT_EQ(byte, 1);
    bool flag = false;
    xml.GetBool(flag, "B", false);
    EXPECT_TRUE(flag);
    float number = 0;
    xml.GetFloat(number, "F", 4.5f);
    EXPECT_EQ(number, 4.5f);
    UINT unsignedValue = 0;
    xml.GetUInt(unsignedValue, "U", 0, 6, 9);
    EXPECT_EQ(unsignedValue, 6u);
    BOOL fromDefault = FALSE;
    xml.GetBOOL(fromDefault, "Missing", 5);
    EXPECT_EQ(fromDefault, TRUE);
    double real = 0;
    xml.GetDouble(real, "D", 0.0, 0.0, 2.0);
    EXPECT_EQ(real, 2.0);
    LONG negative = 0;
    xml.GetLong(negative, "L", 0, -3, 3);
    EXPECT_EQ(negative, -3);
}

// NaN and infinite texts, in any spelling, give the default 1.5 rather than a clamped value, while
// a finite 1e9 is clamped to the maximum, 10.
TEST(CMarkup, RangedFloatGettersGiveTheDefaultForNonFiniteText)
{
    struct Case {
        const char* text;
        float expected;
    };
    const Case cases[] = {
        {"nan", 1.5f}, {"-nan", 1.5f}, {"NAN(123)", 1.5f}, {"inf", 1.5f}, {"-infinity", 1.5f},
        {"7.25", 7.25f}, {"1e9", 10.0f},
    };
    for (const Case& c : cases) {
        CMarkup xml(CString("<R><F>") + c.text + "</F><D>" + c.text + "</D></R>");
        xml.FindElement();
        xml.IntoElement();
        float single = 0;
        xml.GetFloat(single, "F", 1.5f, -10.0f, 10.0f);
        EXPECT_EQ(single, c.expected) << c.text;
        double real = 0;
        xml.GetDouble(real, "D", 1.5, -10.0, 10.0);
        EXPECT_EQ(real, static_cast<double>(c.expected)) << c.text;
    }
}

// CDATA content comes back raw, entity text included, and the space before the CDATA section is
// not part of the result. "&amp" without its semicolon stays literal, while the five complete
// entities are decoded.
TEST(CMarkup, TextsUnescapeEntitiesAndKeepCdataRaw)
{
    CMarkup xml("<R><C> <![CDATA[a&lt;<b>]]></C><D>x &amp y&amp;&lt;&gt;&apos;&quot;</D></R>");
    xml.FindElement();
    xml.IntoElement();
    CString text;
    xml.GetString(text, "C", "");
    EXPECT_EQ(text, "a&lt;<b>");
    xml.GetString(text, "D", "");
    EXPECT_EQ(text, "x &amp y&<>'\"");
}

// A text is copied up to the buffer size with no terminator, so bytes past a short text stay
// untouched. An empty element takes the default, cut to 4 bytes. A missing element writes the
// default and zero-fills the rest of the buffer.
TEST(CMarkup, BufferGettersCopyFixedSizeFields)
{
    CMarkup xml("<R><S>abc</S><L>abcdefgh</L><E></E></R>");
    xml.FindElement();
    xml.IntoElement();
    char buffer[6];
    std::memset(buffer, 'x', sizeof buffer);
    xml.GetString(buffer, 6, "S", "zz");
    EXPECT_EQ(std::string(buffer, 6), "abcxxx") << "a text is copied without a terminator";
    xml.GetString(buffer, 6, "L", "zz");
    EXPECT_EQ(std::string(buffer, 6), "abcdef");
    unsigned char bytes[4];
    std::memset(bytes, 'x', sizeof bytes);
    const unsigned char def[] = "dflt-long";
    xml.GetString(bytes, 4, "E", def);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "dflt");
    xml.GetString(buffer, 6, "Missing", "zz");
    EXPECT_EQ(std::string(buffer, 6), std::string("zz\0\0\0\0", 6));
}

// Every malformed text reports its reason, keeps its text unchanged, and offers no element to
// find.
TEST(CMarkup, MalformedTextsFailWithTheirReason)
{
    struct Case
    {
        std::string text;
        const char* error;
    } cases[] = {
        {"no tags at all", "Element tag not found"},
        {"<", "Abrupt end within tag"},
        {"<  ", "Abrupt end within tag"},
        {"<'a'>", "Tag starts with quote"},
        {"<?xml version", "Invalid node"},
        {"<!", "Invalid node"},
        {"<!-- open", "Invalid node"},
        {"< ?x?><a/>", "Invalid node"},
        {"<a", "End of tag not found"},
        {"<a>", "Element tag not found"},
        {"<a><b></a>", "End tag does not correspond to b"},
        {"<ab></a>", "End tag does not correspond to ab"},
        {"<a></a", "End tag not completed for element a"},
        {"<a></a 'x>", "End tag not completed for element a"},
    };
    // Nesting one level deeper than the limit.
    std::string deep;
    // This makes MAX_NESTING_DEPTH + 1 opening tags, since i runs from 0 to the limit inclusive;
    // exactly the limit, closed again, is well formed.
    for (int i = 0; i <= CMarkup::MAX_NESTING_DEPTH; ++i)
        deep += "<n>";
    for (const Case& c : cases) {
        CMarkup xml(c.text.c_str());
        EXPECT_FALSE(xml.IsWellFormed()) << c.text;
        EXPECT_EQ(xml.GetError(), c.error) << c.text;
        EXPECT_EQ(xml.GetDocument(), c.text.c_str()) << "the text stays";
        EXPECT_FALSE(xml.FindElement());
    }
    CMarkup tooDeep(deep.c_str());
    EXPECT_FALSE(tooDeep.IsWellFormed());
    EXPECT_EQ(tooDeep.GetError(), "Element nesting too deep");

    std::string limit;
    for (int i = 0; i < CMarkup::MAX_NESTING_DEPTH; ++i)
        limit += "<n>";
    for (int i = 0; i < CMarkup::MAX_NESTING_DEPTH; ++i)
        limit += "</n>";
    EXPECT_TRUE(CMarkup(limit.c_str()).IsWellFormed());

    // An end tag where the root should begin: false, the previous error stays.
    CMarkup xml("<");
    // The refused text replaces neither the error reason nor, as SetDocument("") shows, the parse
    // state.
    EXPECT_FALSE(xml.SetDocument("</a>"));
    EXPECT_EQ(xml.GetError(), "Abrupt end within tag");
    EXPECT_FALSE(xml.SetDocument(""));
    // A failed parse takes a root appended after the text.
    EXPECT_FALSE(xml.SetDocument("junk"));
    EXPECT_TRUE(xml.AddElement("Root", "1"));
    EXPECT_EQ(xml.GetDocument(), "junk<Root>1</Root>\r\n");
}

// These texts hold a declaration, a DOCTYPE whose quoted entity contains ">", comments and CDATA.
// Others add a second root, an unterminated trailing comment, or text around the elements. Each
// parses with r as its only root.
TEST(CMarkup, NodesAndTrailingTextAreSkipped)
{
    const char* const documents[] = {
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r [ <!ENTITY e \"x>\"> ]>\n<!-- c "
        "-->\n<r><![CDATA[<x>]]><a/></r>",
        "<r><a/></r><second/>",
        "<r><a/></r><!-- trailing",
        "lead text <r> text <a/> more </r>",
    };
    for (const char* document : documents) {
        CMarkup xml(document);
        EXPECT_TRUE(xml.IsWellFormed()) << document << " / " << xml.GetError().GetString();
        ASSERT_TRUE(xml.FindElement("r"));
        ASSERT_TRUE(xml.IntoElement());
        EXPECT_TRUE(xml.FindElement("a"));
        EXPECT_FALSE(xml.FindElement());
        ASSERT_TRUE(xml.OutOfElement());
        EXPECT_FALSE(xml.FindElement()) << "nothing after the root is parsed";
    }

    // A ">" inside a quoted attribute value ends the start tag.
    CMarkup quoted("<r a=\">\">x</r>");
    ASSERT_TRUE(quoted.IsWellFormed());
    CString text;
    quoted.GetString(text, "r", "");
    EXPECT_EQ(text, "\">x");
    ASSERT_TRUE(quoted.SetAttribute("b", "1"));
    EXPECT_EQ(quoted.GetDocument(), "<r a=\" b=\"1\">\">x</r>");
}

// An empty document yields an empty string, replacing what the output held. In the sample, only
// the <c/> and <d/> lines gain a tab, while <b>, </b> and the comment line keep their starts.
TEST(CMarkup, IndentationFollowsLineStartsOnly)
{
    CString indented = "untouched";
    CMarkup().GetIndentedDocument(indented);
    EXPECT_EQ(indented, "");
    CMarkup xml("<a>\n<b>\n<c/>\n</b>\n<!-- note -->\n<d/>\n</a>");
    xml.GetIndentedDocument(indented);
    EXPECT_EQ(indented, "<a>\n<b>\n\t<c/>\n</b>\n<!-- note -->\n\t<d/>\n</a>");
}

// Assignment copies the text together with the current position. FindElement on the copy moves
// only the copy, and its AddElement leaves the original's text alone. CreateEmpty returns a heap
// object owned here by the unique_ptr.
TEST(CMarkup, CopyTakesTextRecordsAndNavigation)
{
    CMarkup xml("<R><A>1</A><B>2</B></R>");
    xml.FindElement();
    xml.IntoElement();
    xml.FindElement("A");
    CMarkup copy;
    copy = xml;
    copy.FindElement();
    EXPECT_EQ(copy.GetTagName(), "B");
    EXPECT_EQ(xml.GetTagName(), "A");
    copy.AddElement("C");
    EXPECT_EQ(xml.GetDocument(), "<R><A>1</A><B>2</B></R>");

    std::unique_ptr<CMarkup> empty(CMarkup::CreateEmpty());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetDocument(), "");
    EXPECT_FALSE(empty->IsWellFormed());
}
