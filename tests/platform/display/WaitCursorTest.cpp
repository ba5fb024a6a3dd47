// The wait cursor over long steps: nesting, showing it again, and the cursor of before.

#include <gtest/gtest.h>

#include "platform/display/TestSession.h"
#include "platform/ui/CWaitCursor.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Input.h"

using platform::headless::TestSession;

TEST(WaitCursor, NestsShowsAgainAndGivesBackTheCursorOfBefore)
{
    TestSession session;
    CWinApp app("Trov");
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW), wait = LoadCursor(nullptr, IDC_WAIT);
    SetCursor(arrow);
    {
        CWaitCursor step;
        EXPECT_EQ(session.CurrentCursor(), wait);
        {
            CWaitCursor inner;
        }
        EXPECT_EQ(session.CurrentCursor(), wait);  // the outer step still runs
        SetCursor(arrow);                          // as a message box over the step does
        step.Restore();
        EXPECT_EQ(session.CurrentCursor(), wait);
    }
    EXPECT_EQ(session.CurrentCursor(), arrow);

    // An unmatched end changes nothing, and the next step still shows the wait cursor.
    app.EndWaitCursor();
    app.RestoreWaitCursor();
    EXPECT_EQ(session.CurrentCursor(), arrow);
    app.BeginWaitCursor();
    EXPECT_EQ(session.CurrentCursor(), wait);
    app.EndWaitCursor();
    EXPECT_EQ(session.CurrentCursor(), arrow);
}
