// Message maps of classes that share a name in different files must each reach their own handlers:
// the compiler gives the thunks of local classes shared linkage, so the linker could fold them.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/CWnd.h"

std::string PingTheOtherSameName();

namespace {

std::string g_heard;

class SameName : public CCmdTarget {
protected:
    afx_msg void OnPing() { g_heard = "this"; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SameName, CCmdTarget)
ON_COMMAND(1, OnPing)
END_MESSAGE_MAP()

}  // namespace

TEST(MessageMapLinkage, LocalClassesOfTheSameNameKeepTheirOwnHandlers)
{
    SameName target;
    target.OnCmdMsg(1, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(g_heard, "this");
    EXPECT_EQ(PingTheOtherSameName(), "other");
}
