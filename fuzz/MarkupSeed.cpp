// Writes the seed corpus of the XML document fuzzer into the folder given as the argument.

#include "fuzz/FuzzFiles.h"

#include <cstdio>
#include <string>

namespace {
const char* const SEEDS[] = {
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Profiles>\r\n\t<Count>2</Count>\r\n\t<View "
    "slot=\"1\">\r\n"
    "\t\t<Name>Speed &lt;&amp;&gt;</Name>\r\n\t\t<Colour>16744448</Colour>\r\n\t\t<Empty/>\r\n\t</View>\r\n"
    "</Profiles>\r\n",
    "<!DOCTYPE r [ <!ENTITY e \"x>\"> ]>\n<!-- c -->\n<r a='1' "
    "b=\">\"><![CDATA[<x>]]><a/><b>t</b></r><tail/>",
    "<r><a><b><c><d/></c></b></a><a x=\"/\"/></r>",
    "<a><b></a>",
    "<a></a 'x>",
    "<?pi never closed",
    "<r>&amp;&lt;&gt;&apos;&quot;&unknown; &</r>",
};
} // namespace

int main(int argc, char** argv)
{
    return trov::fuzz::WriteTextSeeds(argc, argv, SEEDS, "xml");
}
