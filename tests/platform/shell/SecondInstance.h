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

// A second process: takes the same lock and probes the holder; its exit status is 0 when the
// holder's window answered, 1 when not, 2 when it wrongly got the lock itself.
pid_t StartSecondInstance(const std::string& name,
                          const std::string& runtimeFolder = platform::shell::InstanceLock::RuntimeFolder());

// The "No" of the layer's Yes/No message box, in its client area: the right one of its two
// 75-pixel buttons, 6 apart, centred 12 pixels above its bottom.
POINT NoButton(HWND box);

// Serves the holder's waits until the second process ends; gives its exit status.
int ServeUntilExit(pid_t child);

}  // namespace trov::test
