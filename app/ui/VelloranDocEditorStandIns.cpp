// Stand-in for the document's hand-off to the gear chart until that dialog lands: it shows
// nothing, as for a vehicle that has no gear chart.

#include "app/ui/CVelloranDoc.h"

int CVelloranDoc::ShowGearChart(CDRKRun*) { return 1; }
