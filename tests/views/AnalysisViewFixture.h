#pragma once
// The analysis view as the program makes it: a document on a temporary home in a main MDI frame,
// headless, with a three-run file loaded so that the document opens the view of slot 0.

#include "tests/app/ui/DocumentFixture.h"

#include "platform/gdi/RecordingDC.h"

class CView_Time;
class CWndMDIChild;
class ViewSetProfile;

namespace trov::test {

class AnalysisViewTest : public DocumentTest
{
protected:
    // Runs 1 (9 s, start 300 ms), 2 (9 s, start 2600 ms) and 3 (30 s, start 300 ms), then activates the view's frame.
    void LoadRuns();
    CDRKRun* Run(int id) const;
    // The analysis view of a slot; null when its frame is not open.
    CView_Time* View(int slot = 0) const;
    CWndMDIChild* Frame(int slot = 0) const;
    ViewSetProfile& Profiles() const;
    // The child's rectangle in the view's client coordinates.
    CRect ChildRect(const CWnd* child) const;
    // A command through the view's command routing, as the menu sends it.
    void Command(UINT id);
    // The enable and check state the view's update handler gives a command.
    struct UiState
    {
        bool enabled = true;
        int checked = -1;  // -1: not set
    };
    UiState Update(UINT id);
    // What the user sees at a client point of a window inside the main frame.
    COLORREF PixelAt(const CWnd& window, CPoint client);
    // Prints the view's page on a recording DC whose whole area is the page (an A4 page at 96 dpi
    // unless told); the page rectangle.
    CRect PrintOn(platform::gdi::RecordingDC& dc, CSize pixels = CSize(794, 1123));
    // The sensor database, so that the logged samples are converted into changing values; it
    // closes after every run file, which holds the converter.
    void OpenSensorDatabase();
    void CloseFilesAndSensorDatabase();
};

} // namespace trov::test
