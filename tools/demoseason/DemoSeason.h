#pragma once
// A demo season of drag racing made entirely by this program: two test days, one of a junior
// dragster over the eighth mile and one of a full-scale dragster over the quarter mile, six run
// files each (version 600, two passes a file). Every pass follows one simulated motion: the speed,
// engine and driveshaft channels, the throttle, the clutch or converter slip, the temperatures
// and the time slip all come from it, so graphs, time slips and predictions agree. The first
// full-scale file has a receiver log beside it for the GPS step.

#include <string>
#include <vector>

namespace demo {

enum class Vehicle { Junior, FullScale };

// One pass as driven: the motion's constants and what the day was like.
struct Pass {
    Vehicle vehicle = Vehicle::Junior;
    double launchAcceleration = 0;  // m/s², fading with tau
    double tau = 0;                 // s
    double reaction = 0;            // s, the driver's reaction time
    double airTemperatureF = 0;
    double humidity = 0;            // %
    double pressureInHg = 0;
    double trackTemperatureF = 0;
    double windMph = 0;
    int windDirection = 0;          // degrees
    int weatherCondition = 0;
};

// One run file of the season.
struct RunFilePlan {
    std::string name;               // file name, ".drk" included
    Vehicle vehicle = Vehicle::Junior;
    std::string date;               // "dd-mm-yy hh:mm:ss"
    long long startSeconds = 0;     // the first pass's time, seconds since 1970
    std::vector<Pass> passes;
    bool receiverLog = false;       // a ".rrk" of the first pass is written beside it
};

// The dozen files, junior first; the same season on every call.
std::vector<RunFilePlan> SeasonPlan();

// The race length of a vehicle's passes in metres (eighth or quarter mile).
double RaceLengthMetres(Vehicle vehicle);

// Writes every run file (and the receiver log) into folder, which is created when missing.
// False with a reason when a file cannot be written.
bool WriteDemoSeason(const std::string& folder, std::string& error);

}  // namespace demo
