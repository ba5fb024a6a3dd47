// Parses any text as an XML document, walks it, reads and edits it, and parses the result again.
// Malformed input must give a failed parse, never a crash, an exception or undefined behaviour.

#include "controls/CMarkup.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Visits the level below the current parent; `step` picks the reads and edits so that the same
// input always does the same things.
void VisitLevel(CMarkup& xml, const std::string& input, size_t& step, int depth)
{
    while (step < 4000 && xml.FindElement()) {
        const unsigned char choice =
            input.empty() ? 0 : static_cast<unsigned char>(input[step % input.size()]);
        ++step;
        CString text = xml.GetTagName();
        text = xml.GetAttrib("a");
        switch (choice % 8) {
        case 0:
            xml.SetAttribute("a", "<&\"'>");
            break;
        case 1:
            xml.AddElement("f", "x<y&z");
            break;
        case 2:
            xml.AddElement("e");
            break;
        case 3: {
            int number = 0;
            xml.GetInt(number, text, 7, -5, 5);
            break;
        }
        case 4: {
            char buffer[8];
            xml.GetString(buffer, sizeof buffer, "", "default");
            break;
        }
        default:
            break;
        }
        if (depth < 64 && xml.IntoElement()) {
            VisitLevel(xml, input, step, depth + 1);
            if (choice & 0x80)
                xml.AddString("g", "1");
            xml.OutOfElement();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The document is a zero-terminated text, so it ends at the first zero byte.
    const std::string input(reinterpret_cast<const char*>(data), size);
    CMarkup xml(input.c_str());
    size_t step = 0;
    VisitLevel(xml, input, step, 0);
    xml.AddElement("root", "only when none was parsed");

    CString indented;
    xml.GetIndentedDocument(indented);
    CMarkup again(indented);
    CString text;
    again.GetString(text, "", "");
    return 0;
}
