// The document's side of the main frame: the frame keeps a pointer to the document, shows the
// Run Manager toolbar when the last run closes, and holds the MDI tab workspace whose extra
// "..." tab adds an analysis view. Until the main frame exists there is nobody to tell.

#include "app/ui/CVelloranDoc.h"

void CVelloranDoc::TellMainFrame(CVelloranDoc*) {}

void CVelloranDoc::ShowRunManagerBar() {}

void CVelloranDoc::AddExtraTabToWorkspace() {}

void CVelloranDoc::RemoveExtraTabFromWorkspace() {}
