// The document's side of the race calculators: the ET prediction settings command and the gear
// chart of a run.

#include "app/CVelloranApp.h"
#include "app/ui/CVelloranDoc.h"
#include "platform/ui/CCmdUI.h"
#include "runfile/CDRKRun.h"
#include "runinfo/ui/CDlg_ETprediction.h"
#include "runinfo/ui/CDlg_GearChartJunior.h"

namespace {

// Codes compared with theApp.GetVehicleType(); only the two dragster types can enable the ET
// settings command.
constexpr int JUNIOR_DRAGSTER = 0;
constexpr int FULL_SCALE_DRAGSTER = 1;
constexpr int SNOWMOBILE = 2;
constexpr int SCOOTER = 3;

} // namespace

void CVelloranDoc::OnEtSettings()
{
    CDlg_ETprediction dialog(this, nullptr);
    dialog.DoModal();
}

void CVelloranDoc::OnUpdateEtSettings(CCmdUI* ui)
{
    // A vehicle type outside these four leaves the command's state untouched.
    switch (theApp.GetVehicleType()) {
    case JUNIOR_DRAGSTER:
    case FULL_SCALE_DRAGSTER:
        ui->Enable(GetOpenRunCount() > 0);
        break;
    case SNOWMOBILE:
    case SCOOTER:
        ui->Enable(FALSE);
        break;
    default:
        break;
    }
}

int CVelloranDoc::ShowGearChart(CDRKRun* run)
{
    const DRK_RUN* record = run ? run->GetRecord() : nullptr;
    // A null run, a run without a record, or any other vehicle type shows no chart and returns 1.
    if (theApp.GetVehicleType() != JUNIOR_DRAGSTER || !record)
        return 1;
    CDlg_GearChartJunior dialog(record, nullptr);
    // A dialog result of 0 maps to 2; every other result maps to 1.
    return dialog.DoModal() == 0 ? 2 : 1;
}
