#pragma once
// What a tooltip shows, read from what it draws when it repaints.

#include <string>

#include "platform/display/TestSession.h"
#include "platform/ui/controls/CToolTipCtrl.h"

// The one text the tooltip draws; empty when there is none or it is hidden, and "<n texts>" when
// it draws other than one.
inline std::string ShownToolTipText(platform::headless::TestSession& session, HWND tip)
{
    if (!tip || !::IsWindowVisible(tip))
        return {};
    platform::gdi::Recorder& recorder = session.RecordPaints(tip);
    recorder.Clear();
    ::InvalidateRect(tip, nullptr, TRUE);
    session.Pump();
    const std::vector<platform::gdi::RecordedOp> texts = recorder.Named("DrawText");
    return texts.size() == 1 ? texts[0].text : "<" + std::to_string(texts.size()) + " texts>";
}

// The same for the framework's tooltip.
inline std::string ShownToolTipText(platform::headless::TestSession& session)
{
    return ShownToolTipText(session, platform::ui::FrameworkToolTip());
}
