#pragma once
// Records what a control model asks of its window, as short strings, and answers vetoes.

#include <set>
#include <string>
#include <vector>

#include "platform/ui/controls/ControlSupport.h"

namespace trov::test {

class RecordingSink : public platform::ui::ControlSink {
public:
    // Notification codes the "parent" refuses (returns TRUE for).
    std::set<UINT> veto;
    std::vector<std::string> events;
    LRESULT answer = 0;  // what other notifications return

    LRESULT Notify(const platform::ui::Notice& n) override
    {
        std::string e = "N" + std::to_string(static_cast<int>(n.code));
        if (n.item != -1)
            e += ":" + std::to_string(n.item);
        events.push_back(e);
        return veto.count(n.code) ? TRUE : answer;
    }
    void Invalidate(const RECT*) override { ++invalidations; }
    void Capture(bool take) override { events.push_back(take ? "capture" : "release"); }
    void Timer(UINT_PTR id, UINT ms) override { events.push_back("timer" + std::to_string(id) + "=" + std::to_string(ms)); }
    // false: the press ended while its notifications ran (a question was asked).
    bool pressHeld = true;
    bool PressStillHeld() const override { return pressHeld; }

    // The notifications only, in order.
    std::vector<std::string> Notices() const
    {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e[0] == 'N')
                out.push_back(e);
        return out;
    }
    void Clear()
    {
        events.clear();
        invalidations = 0;
    }
    int invalidations = 0;
};

// "N<code>[:item]" for a notice, as the sink records it.
inline std::string N(UINT code, int item = -1)
{
    std::string e = "N" + std::to_string(static_cast<int>(code));
    if (item != -1)
        e += ":" + std::to_string(item);
    return e;
}

}  // namespace trov::test
