#include "tools/demoseason/PassModel.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

constexpr double kStagingSeconds = 1.2;
constexpr double kIdleSeconds = 2.8;
constexpr double kThrottleRamp = 0.08;   // s from staging throttle to wide open
constexpr double kStagingThrottle = 18;  // %
constexpr double kCoastingSlip = 0.10;   // the wheels drive the engine once the throttle closes
constexpr double kFlareSeconds = 0.5;

const Drivetrain kJunior{5.6, {1.0}, 0, 1.80, 1800, 4200, 1500, 0.03, 430, 720, 150, 195, 475, 20, 6, 10, 56};
const Drivetrain kFullScale{4.10, {1.76, 1.00}, 7200, 2.63, 1200, 4800, 800, 0.05, 400, 780, 82, 96, 1650, 30, 7, 10, 41};

}  // namespace

const Drivetrain& DrivetrainOf(Vehicle vehicle)
{
    return vehicle == Vehicle::Junior ? kJunior : kFullScale;
}

PassModel::PassModel(const Pass& pass) : m_train(DrivetrainOf(pass.vehicle))
{
    m_motion.standSeconds = kIdleSeconds + kStagingSeconds;
    m_motion.launchAcceleration = pass.launchAcceleration;
    m_motion.tau = pass.tau;
    m_motion.trackLength = RaceLengthMetres(pass.vehicle);
    m_motion.braking = pass.vehicle == Vehicle::Junior ? 5.0 : 8.0;
    m_motion.standAfterSeconds = 2.0;
    m_stagingStart = kIdleSeconds;
    // The engine coupled in first gear reaches the shift speed once on the way to the finish.
    m_shiftTime = Finish();
    if (m_train.gears.size() > 1) {
        double first = m_train.gears.front();
        auto coupledInFirst = [&](double t) { return DriveshaftRpm(t) * first * (1 + m_train.couplingSlip); };
        if (coupledInFirst(Finish()) >= m_train.shiftRpm) {
            double lo = Launch(), hi = Finish();
            for (int i = 0; i < 60; ++i) {
                double mid = (lo + hi) / 2;
                (coupledInFirst(mid) < m_train.shiftRpm ? lo : hi) = mid;
            }
            m_shiftTime = hi;
        }
    }
}

double PassModel::TimeAt(double metres) const
{
    double lo = Launch(), hi = m_motion.StopTime();
    for (int i = 0; i < 60; ++i) {
        double mid = (lo + hi) / 2;
        (Distance(mid) < metres ? lo : hi) = mid;
    }
    return hi;
}

double PassModel::DriveshaftRpm(double t) const
{
    return Speed(t) / m_train.wheelCircumference * 60.0 * m_train.finalDrive;
}

double PassModel::GearRatio(double t) const
{
    return t < m_shiftTime || m_train.gears.size() < 2 ? m_train.gears.front() : m_train.gears[1];
}

double PassModel::CoupledRpm(double t) const
{
    return DriveshaftRpm(t) * GearRatio(t) * (1 + m_train.couplingSlip);
}

double PassModel::EngineRpm(double t) const
{
    if (t < m_stagingStart)
        return m_train.idleRpm;
    if (t < Launch()) {
        // Held on the brake while the engine comes up to its launch speed.
        double rise = std::min(1.0, (t - m_stagingStart) / 0.4);
        return m_train.idleRpm + (m_train.launchRpm - m_train.idleRpm) * rise;
    }
    if (t <= Finish()) {
        // The converter or clutch lets the engine flare a little above its launch speed, then
        // holds it there until the drivetrain catches up.
        double floor = m_train.launchRpm + m_train.floorRise * std::min(t - Launch(), kFlareSeconds);
        return t < m_shiftTime ? std::max(floor, CoupledRpm(t)) : CoupledRpm(t);
    }
    // Off the throttle: the engine falls to what the wheels turn it at, and to idle.
    double atFinish = EngineRpm(Finish());
    double coasting = DriveshaftRpm(t) * GearRatio(t) * (1 - kCoastingSlip);
    double settling = coasting + (atFinish - coasting) * std::exp(-(t - Finish()) / 0.4);
    return std::max(m_train.idleRpm, settling);
}

double PassModel::Throttle(double t) const
{
    if (t < m_stagingStart)
        return 0;
    if (t < Launch())
        return kStagingThrottle;
    if (t < Launch() + kThrottleRamp)
        return kStagingThrottle + (100 - kStagingThrottle) * (t - Launch()) / kThrottleRamp;
    if (t <= Finish())
        return 100;
    return std::max(0.0, 100 - (t - Finish()) / 0.15 * 100);
}

double PassModel::Slip(double t) const
{
    double engine = EngineRpm(t);
    double input = DriveshaftRpm(t) * GearRatio(t);
    return engine > 0 ? 100 * (engine - input) / engine : 0;
}

double PassModel::Heated(double t, double idle, double hot, double riseTau, double fallTau) const
{
    auto rising = [&](double at) {
        return at < m_stagingStart ? idle : hot + (idle - hot) * std::exp(-(at - m_stagingStart) / riseTau);
    };
    if (t <= Finish())
        return rising(t);
    double warm = idle + (hot - idle) * 0.3;
    return warm + (rising(Finish()) - warm) * std::exp(-(t - Finish()) / fallTau);
}

double PassModel::ExhaustTemperature(double t) const
{
    return Heated(t, m_train.exhaustIdle, m_train.exhaustHot, 1.8, 4.0);
}

double PassModel::HeadTemperature(double t) const
{
    return Heated(t, m_train.headIdle, m_train.headHot, 6.0, 12.0);
}

}  // namespace demo
