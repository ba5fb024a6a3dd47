#pragma once
// A first instance's main window and a second process that probes it, for the instance lock's tests.

#include <sys/types.h>

#include <string>

#include "platform/shell/InstanceLock.h"
#include "platform/ui/CWnd.h"

namespace trov::test {

// The registered message the probes send.
extern const char* const kProbe;

// Answers the probe with the message's own number, as the program's main frame does (or 0 when
// it must not).
class ProbedMainWindow : public CWnd {
public:
    int probes = 0;
    bool answers = true;

protected:
    LRESULT OnProbe(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// How a second process ended.
enum SecondStartEnd {
    kReached = 0,        // the holder's window answered the probe
    kNotAnswered = 1,    // the holder was reached, its window did not answer
    kWronglyFirst = 2,   // it got the lock itself
    kUnreachable = 3,    // it found the lock held and could not reach the holder
};

// A second process: takes the same lock and probes the holder; its exit status is a
// SecondStartEnd. When it cannot reach the holder, why is written to whyFile when one is named.
pid_t StartSecondInstance(const std::string& name, const std::string& runtimeFolder, const std::string& whyFile = "");

// The "No" of the layer's Yes/No message box, in its client area: the right one of its two
// 75-pixel buttons, 6 apart, centred 12 pixels above its bottom.
POINT NoButton(HWND box);

// Serves the holder's waits until the second process ends; gives its exit status.
int ServeUntilExit(pid_t child);

}  // namespace trov::test
