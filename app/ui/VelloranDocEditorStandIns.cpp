// Stand-ins for the document's hand-offs to the run-information editors and the gear chart,
// until those dialogs land: they show nothing and answer as a cancelled editor would.

#include "app/ui/CVelloranDoc.h"

int CVelloranDoc::EditRunPerformance(CDRKRun*, int) { return 2; }

int CVelloranDoc::EditWeatherCondition(CDRKRun*, int) { return 2; }

int CVelloranDoc::ShowGearChart(CDRKRun*) { return 1; }
