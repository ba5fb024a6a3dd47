#pragma once
// What the logger of a dragster records during one pass: the motion of a standing start that
// fades toward its top speed, braking after the finish line, and the drivetrain and engine that
// follow it. Times are seconds from the start of the pass's recording; the launch comes after a
// stretch at idle and the staging.

#include "tools/demoseason/DemoSeason.h"
#include "tests/support/ReceiverLogWriter.h"

namespace demo {

// The drivetrain and engine of a kind of vehicle.
struct Drivetrain {
    double finalDrive;           // driveshaft (or jackshaft) turns per wheel turn
    std::vector<double> gears;   // transmission ratios, first gear first
    double shiftRpm;             // engine speed of the up-shift
    double wheelCircumference;   // m
    double idleRpm, launchRpm;
    double floorRise;            // rpm/s the engine flares at the launch, before the drivetrain couples
    double couplingSlip;         // fraction of slip once coupled
    double exhaustIdle, exhaustHot;  // °C
    double headIdle, headHot;        // °C
    double weightLb, frontTirePsi, rearTirePsi;
    int driveTeeth, drivenTeeth;
};

const Drivetrain& DrivetrainOf(Vehicle vehicle);

class PassModel
{
public:
    explicit PassModel(const Pass& pass);

    double Duration() const { return m_motion.EndTime(); }
    double Launch() const { return m_motion.standSeconds; }
    double Finish() const { return m_motion.FinishTime(); }
    // The time the car reaches a distance from the start line (Finish() at the race length).
    double TimeAt(double metres) const;

    double Speed(double t) const { return m_motion.SpeedAt(t); }  // m/s
    double Distance(double t) const { return m_motion.DistanceAt(t); }
    double DriveshaftRpm(double t) const;
    // The transmission ratio in use.
    double GearRatio(double t) const;
    // When the transmission shifts up; after the finish when it never does.
    double ShiftTime() const { return m_shiftTime; }
    double EngineRpm(double t) const;
    double Throttle(double t) const;  // %
    // How much faster the engine turns than the transmission's input: 100 % at a standstill.
    double Slip(double t) const;       // %
    double ExhaustTemperature(double t) const;  // °C
    double HeadTemperature(double t) const;     // °C

    const trov::test::SimulatedDragRun& Motion() const { return m_motion; }
    const Drivetrain& Train() const { return m_train; }

private:
    double CoupledRpm(double t) const;
    // A first-order rise toward hot from the staging, then a fall toward warm after the finish.
    double Heated(double t, double idle, double hot, double riseTau, double fallTau) const;

    const Drivetrain& m_train;
    trov::test::SimulatedDragRun m_motion;
    double m_stagingStart;
    double m_shiftTime;
};

}  // namespace demo
