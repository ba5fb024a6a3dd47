// The second translation unit of MessageMapLinkageTest: a class with the same name and handler
// names as the test's own, in its own anonymous namespace.

#include <string>

#include "platform/ui/CWnd.h"

namespace {

std::string g_heard;

class SameName : public CCmdTarget {
protected:
    afx_msg void OnPing() { g_heard = "other"; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SameName, CCmdTarget)
ON_COMMAND(1, OnPing)
END_MESSAGE_MAP()

}  // namespace

std::string PingTheOtherSameName()
{
    SameName target;
    g_heard.clear();
    target.OnCmdMsg(1, CN_COMMAND, nullptr, nullptr);
    return g_heard;
}
