/*
 * Builds the demo season's run files from a fixed plan of passes. SeasonPlan draws every pass's
 * constants from one seeded Dice, so each call yields the same twelve files. WriteDemoSeason then
 * turns each file's passes into PassModels. It samples every channel across the passes in order
 * with MakeChannel, derives each pass's time slip and readings with MakeRunRecord, and serializes
 * the result. A second Dice supplies the logger noise and is shared by every channel of every file
 * in turn, so the order of files and of kChannels fixes every sample.
 */
#include "tools/demoseason/DemoSeason.h"

#include "runfile/DrkRecords.h"
#include "runfile/DrkRun.h"
#include "runinfo/RunRecordCodes.h"
#include "tests/support/ReceiverLogWriter.h"
#include "tests/support/RunFileWriter.h"
#include "tools/demoseason/PassModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace demo {

namespace {

// Metres per foot. Race distances are kept in feet and converted through this.
constexpr double kFoot = 0.3048;
constexpr double kMph = 2.2369363;  // per m/s

// Sensor codes of the logger channels and the rate codes of their sampling.
constexpr uint16_t kRpmCode = 0, kSpeedCode = 1, kTemperatureCode = 45, kLinearCode = 999;
// Samples per second for each rate code are repeated in ChannelPlan::hz, which must agree with the
// code chosen here.
constexpr uint16_t kRate100Hz = 5, kRate50Hz = 4, kRate20Hz = 3;

// A repeatable stream of numbers in [0, 1), the same on every machine.
class Dice
{
public:
    explicit Dice(uint64_t seed) : m_state(seed) {}
    // Each call advances the state by a fixed odd step and scrambles a copy, so the sequence
    // depends only on the seed and the number of calls made.
    double Next()
    {
        m_state += 0x9E3779B97F4A7C15ull;
        uint64_t z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        // The shift keeps the top 53 bits, which a double holds exactly, so the result is an
        // evenly spaced value below 1.
        return static_cast<double>((z ^ (z >> 31)) >> 11) / 9007199254740992.0;
    }
    // For example, Between(58, 72) with Next() = 0.5 gives 65. The upper bound is never reached.
    double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    uint64_t m_state;
};

// Zero-fills the whole field, then copies at most size - 1 bytes, so the text is always
// NUL-terminated and longer text is cut. size must be at least 1.
void PutText(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(size - 1, text.size()));
}

// Takes the size from the array type, so callers cannot pass a wrong length for fixed record
// fields.
template <size_t N>
void PutText(char (&field)[N], const std::string& text)
{
    PutText(field, N, text);
}

// Rounds to whole milliseconds. For example, 0.0456 s becomes 46.
int32_t Ms(double seconds)
{
    return static_cast<int32_t>(std::lround(seconds * 1000));
}

// The same time at ten-thousandths. For example, 0.0456 s becomes 456; records carry both
// resolutions.
int32_t TenThousandths(double seconds)
{
    return static_cast<int32_t>(std::lround(seconds * 10000));
}

double Fahrenheit(double celsius)
{
    return celsius * 9 / 5 + 32;
}

// Rounds first, then clamps to the channel's count range, so values past the range saturate
// instead of wrapping.
uint16_t Clamp16(double count, double lo, double hi)
{
    return static_cast<uint16_t>(static_cast<int32_t>(std::clamp(std::round(count), lo, hi)));
}

// Raw counts as the converter reads them back for each channel's sensor code.
uint16_t RpmCount(double rpm)
{
    return Clamp16(rpm, 0, 32767);
}
uint16_t SpeedCount(double metresPerSecond)
{
    // Counts are tenths of km/h. For example, 30 m/s becomes 30 × 3.6 × 10 = 1080.
    return Clamp16(metresPerSecond * 3.6 * 10, 0, 32767);
}
uint16_t TemperatureCount(double celsius)
{
    // For example, 400 °C gives 410 × 8 + 2173 = 5453.
    return Clamp16((celsius + 10.0) * 8.0 + 2173, -12288, 32767);
}
uint16_t LinearCount(double value, double minimum, double maximum)
{
    // Maps minimum..maximum onto 0..65535. For the slip range -20..100, a value of 40 gives 60 ×
    // 65535 / 120 = 32767.5, which rounds to 32768.
    return Clamp16((value - minimum) * 65535.0 / (maximum - minimum), 0, 65535);
}

// One logger channel: how it is encoded, how often it is sampled and which PassModel curve feeds
// it.
struct ChannelPlan {
    const char* name;
    uint16_t sensorCode;
    uint16_t rateCode;
    double hz;
    const char* unit;
    uint16_t category;
    double minimum, maximum;  // the linear channels' range
    double noise;             // amplitude of the logger's noise, in the channel's unit
    // A pointer to a PassModel member taking seconds since the pass's recording began. MakeChannel
    // calls it on each pass.
    double (PassModel::*value)(double) const;
};

// The order sets the channel indices in the file and the order in which noise is drawn. Speed must
// stay at index kSpeedChannel.
const ChannelPlan kChannels[] = {
    {"RPM", kRpmCode, kRate100Hz, 100, "", 4, 0, 0, 15, &PassModel::EngineRpm},
    {"Speed", kSpeedCode, kRate100Hz, 100, "", DRK_CATEGORY_SPEED, 0, 0, 0.05, &PassModel::Speed},
    {"Driveshaft", kRpmCode, kRate100Hz, 100, "", 4, 0, 0, 10, &PassModel::DriveshaftRpm},
    {"Throttle", kLinearCode, kRate50Hz, 50, "%", 1, 0, 100, 0.2, &PassModel::Throttle},
    {"Slip", kLinearCode, kRate50Hz, 50, "%", 1, -20, 100, 0.3, &PassModel::Slip},
    {"EGT", kTemperatureCode, kRate20Hz, 20, "", 1, 0, 0, 2, &PassModel::ExhaustTemperature},
    {"CHT", kTemperatureCode, kRate20Hz, 20, "", 1, 0, 0, 0.5, &PassModel::HeadTemperature},
};
constexpr int kSpeedChannel = 1;

// Picks the encoding by sensor code. RPM and driveshaft share the RPM encoding; any other code is
// treated as linear with the plan's range.
uint16_t Count(const ChannelPlan& channel, double value)
{
    switch (channel.sensorCode) {
    case kRpmCode: return RpmCount(value);
    case kSpeedCode: return SpeedCount(value);
    case kTemperatureCode: return TemperatureCount(value);
    default: return LinearCount(value, channel.minimum, channel.maximum);
    }
}

// The samples of a channel over the whole file: the passes one after the other.
trov::test::RunFileChannel MakeChannel(const ChannelPlan& plan, const std::vector<PassModel>& passes, Dice& dice)
{
    trov::test::RunFileChannel channel;
    channel.name = plan.name;
    channel.sensorCode = plan.sensorCode;
    channel.rateCode = plan.rateCode;
    channel.unit = plan.unit;
    channel.category = plan.category;
    // Only linear channels carry their range in the header, so the reader can invert LinearCount.
    if (plan.sensorCode == kLinearCode) {
        channel.params[0] = static_cast<float>(plan.minimum);
        channel.params[1] = static_cast<float>(plan.maximum);
    }
    // Each pass is cut to whole milliseconds, the same truncation WriteDemoSeason applies to lap
    // durations, so samples and laps cover the same span.
    double total = 0;
    for (const PassModel& pass : passes)
        total += std::floor(pass.Duration() * 1000) / 1000;
    const double period = 1.0 / plan.hz;
    // Truncated, so a partial period at the end yields no sample. For example, 20.456 s at 50 Hz
    // gives 1022 samples.
    const size_t count = static_cast<size_t>(total / period);
    size_t index = 0;
    double passStart = 0;
    double highest = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = i * period;
        // Moves to the next pass once t passes the current one's truncated end. The index + 1
        // guard keeps the last pass for any trailing sample.
        while (index + 1 < passes.size() && t >= passStart + std::floor(passes[index].Duration() * 1000) / 1000) {
            passStart += std::floor(passes[index].Duration() * 1000) / 1000;
            ++index;
        }
        const PassModel& pass = passes[index];
        // Curves are evaluated in the pass's own time, so each pass restarts at idle.
        double local = t - passStart;
        double value = (pass.*plan.value)(local);
        // A car at rest shows no speed; everything else carries a little of the logger's noise.
        if (!(plan.sensorCode == kSpeedCode && value <= 0))
            value += plan.noise * (dice.Next() * 2 - 1);
        channel.rawSamples.push_back(Count(plan, value));
        // The maximum is taken after noise, so the plot scale covers what was actually recorded.
        // It starts at 0, which keeps plotMax from going negative.
        highest = std::max(highest, value);
    }
    // The graphs' scale, as the logger's software sets it: from the channel's floor to a round
    // figure above its highest value, in the unit shown (mph, °F).
    const double shown = plan.sensorCode == kSpeedCode       ? highest * kMph
                         : plan.sensorCode == kTemperatureCode ? Fahrenheit(highest)
                                                               : highest;
    // Picks the rounding step. For example, a speed peak of 89.5 mph takes step 10, and 89.5 ×
    // 1.05 = 93.98 rounds up to 100.
    const double step = shown > 1000 ? 1000 : shown > 100 ? 50 : 10;
    channel.plotMin = static_cast<float>(plan.sensorCode == kLinearCode ? plan.minimum : 0);
    channel.plotMax = static_cast<float>(std::ceil(shown * 1.05 / step) * step);
    return channel;
}

// The run record of a pass: its time slip, the tach readings, the weather and the settings.
DRK_RUN MakeRunRecord(const Pass& plan, const PassModel& pass, int16_t runId, long long dateTime)
{
    DRK_RUN run{};
    const Drivetrain& train = pass.Train();
    const bool junior = plan.vehicle == Vehicle::Junior;
    run.runId = runId;
    run.driveNumber = train.driveTeeth;
    run.drivenNumber = train.drivenTeeth;
    // Circumference is stored in millimetres.
    run.wheelCirc = static_cast<float>(train.wheelCircumference * 1000);
    run.wheelPulseNumber = 1;
    // The first pass is the morning time trial in the left lane; the other is the afternoon
    // qualifier in the right lane.
    PutText(run.runName, runId == 1 ? "Morning pass" : "Afternoon pass");
    PutText(run.runNote, junior ? "Clutch engagement set at 4200 rpm." : "Converter 4800 stall, shift at 7200 rpm.");
    run.runType = runId == 1 ? RUN_TYPE_TIME_TRIAL : RUN_TYPE_QUALIFYING;
    run.lane = runId == 1 ? LANE_LEFT : LANE_RIGHT;
    run.victory = VICTORY_WIN;
    run.dateTime = dateTime;
    run.runStartTime = Ms(pass.Launch());

    // Interval times run from the launch, not from the start of the recording. TimeAt converts
    // feet to the time they are reached.
    auto elapsed = [&](double feet) { return pass.TimeAt(feet * kFoot) - pass.Launch(); };
    auto mphAt = [&](double feet) { return static_cast<float>(pass.Speed(pass.TimeAt(feet * kFoot)) * kMph); };
    const double et = pass.Finish() - pass.Launch();
    // The dial-in sits at least 0.03 s above the ET, rounded up to hundredths. For example, an ET
    // of 7.123 gives 7.153, which rounds up to 7.16.
    const double dialIn = std::ceil((et + 0.03) * 100) / 100;
    run.timeReaction = Ms(plan.reaction);
    run.timeNewReaction = TenThousandths(plan.reaction);
    run.timeDialIn = Ms(dialIn);
    run.timeNewDialIn = TenThousandths(dialIn);
    run.time0060 = Ms(elapsed(60));
    run.timeNew0060 = TenThousandths(elapsed(60));
    run.time0330 = Ms(elapsed(330));
    run.timeNew0330 = TenThousandths(elapsed(330));
    run.time0660 = Ms(elapsed(660));
    run.timeNew0660 = TenThousandths(elapsed(660));
    run.speed0330 = mphAt(330);
    run.speed0660 = mphAt(660);
    // Junior passes end at 660 ft, so the 1000 ft and 1320 ft marks are only filled for the
    // full-scale car.
    if (!junior) {
        run.time1000 = Ms(elapsed(1000));
        run.timeNew1000 = TenThousandths(elapsed(1000));
        run.time1320 = Ms(elapsed(1320));
        run.timeNew1320 = TenThousandths(elapsed(1320));
        run.speed1320 = mphAt(1320);
    }

    // Tach readings, as a racer reads them off the dash after the pass.
    double maxRpm = 0, maxSpeed = 0, maxExhaust = 0, maxHead = 0;
    // Scans the whole recording, including braking after the finish, in 10 ms steps.
    for (double t = 0; t < pass.Duration(); t += 0.01) {
        maxRpm = std::max(maxRpm, pass.EngineRpm(t));
        maxSpeed = std::max(maxSpeed, pass.Speed(t));
        maxExhaust = std::max(maxExhaust, pass.ExhaustTemperature(t));
        maxHead = std::max(maxHead, pass.HeadTemperature(t));
    }
    run.maxRpm = static_cast<float>(std::round(maxRpm));
    run.maxSpeed = static_cast<float>(maxSpeed * kMph);
    run.maxTemp1 = static_cast<float>(std::round(Fahrenheit(maxExhaust)));
    run.maxTemp2 = static_cast<float>(std::round(Fahrenheit(maxHead)));
    run.launchRpm = static_cast<float>(std::round(pass.EngineRpm(pass.Launch())));
    run.launchTemp1 = static_cast<float>(std::round(Fahrenheit(pass.ExhaustTemperature(pass.Launch()))));
    run.launchTemp2 = static_cast<float>(std::round(Fahrenheit(pass.HeadTemperature(pass.Launch()))));
    // ShiftTime equals Finish when no up-shift happens, so shift fields stay zero for single-gear
    // cars.
    if (pass.ShiftTime() < pass.Finish()) {
        double shift = pass.ShiftTime();
        // Read 1 ms before the shift, because GearRatio switches to the next ratio at the shift
        // time itself and the rpm drops.
        run.shiftRpmValue = static_cast<float>(std::round(pass.EngineRpm(shift - 0.001)));
        run.shiftRpmDistance = static_cast<float>(pass.Distance(shift) / kFoot);
        // As the program measures it: from the start of the run's lap.
        run.shiftRpmTime = Ms(shift);
        run.timeNewShiftRpmTime = TenThousandths(shift);
    }
    run.vehicleWeight = static_cast<float>(train.weightLb);
    run.pressFrontTire = static_cast<float>(train.frontTirePsi);
    run.pressRearTire = static_cast<float>(train.rearTirePsi);

    run.weatherCondition = static_cast<BYTE>(plan.weatherCondition);
    run.windSpeed = static_cast<float>(plan.windMph);
    run.windDirection = static_cast<int16_t>(plan.windDirection);
    run.tempAir = static_cast<float>(plan.airTemperatureF);
    run.tempAsphalt = static_cast<float>(plan.trackTemperatureF);
    run.humidity = static_cast<float>(plan.humidity);
    run.pressure = static_cast<float>(plan.pressureInHg);
    PutText(run.noteTimeslip, et < dialIn ? "Clean pass, no break-out." : "Slow off the line.");
    PutText(run.noteWeather, plan.windMph > 5 ? "Gusty crosswind." : "Calm air.");
    PutText(run.noteReadings, "Plugs looked good.");
    return run;
}

// The seconds values are read as whole timestamps; MakeRunRecord adds 5 hours for the second pass.
struct Day {
    const char* date;     // dd-mm-yy
    long long seconds;    // 10:00 of that day, seconds since 1970
};

// Saturdays of the 2026 season.
const Day kJuniorDays[] = {{"04-04-26", 1775296800}, {"18-04-26", 1776506400}, {"02-05-26", 1777716000},
                           {"16-05-26", 1778925600}, {"30-05-26", 1780135200}, {"13-06-26", 1781344800}};
const Day kFullScaleDays[] = {{"11-04-26", 1775901600}, {"25-04-26", 1777111200}, {"09-05-26", 1778320800},
                              {"23-05-26", 1779530400}, {"06-06-26", 1780740000}, {"20-06-26", 1781949600}};

}  // namespace

// 660 ft is 201.168 m and 1320 ft is 402.336 m.
double RaceLengthMetres(Vehicle vehicle)
{
    return (vehicle == Vehicle::Junior ? 660 : 1320) * kFoot;
}

// Every random value comes from one Dice in a fixed order of draws. Adding, removing or reordering
// a draw shifts all later passes.
std::vector<RunFilePlan> SeasonPlan()
{
    Dice dice(2026);
    std::vector<RunFilePlan> season;
    for (Vehicle vehicle : {Vehicle::Junior, Vehicle::FullScale}) {
        const bool junior = vehicle == Vehicle::Junior;
        const Day* days = junior ? kJuniorDays : kFullScaleDays;
        // Six days per vehicle, indexed into the matching day table, which must hold at least six
        // entries.
        for (int d = 0; d < 6; ++d) {
            RunFilePlan file;
            file.vehicle = vehicle;
            file.name = std::string(junior ? "Junior" : "FullScale") + "_" + std::to_string(d + 1) + ".drk";
            file.date = std::string(days[d].date) + " 10:00:00";
            file.startSeconds = days[d].seconds;
            // Only the first full-scale file gets a receiver log.
            file.receiverLog = !junior && d == 0;
            // Warmer afternoons; the car improves a little over the season.
            double air = dice.Between(58, 72) + d * 2;
            for (int p = 0; p < 2; ++p) {
                Pass pass;
                pass.vehicle = vehicle;
                // Form grows 0.4 % per day with ±2 % scatter. On day index 5 it lies between 1.00
                // and 1.04.
                double form = 1 + 0.004 * d + dice.Between(-0.02, 0.02);
                pass.launchAcceleration = (junior ? 11.8 : 20.2) * form;
                pass.tau = (junior ? 3.5 : 4.0) * dice.Between(0.98, 1.02);
                pass.reaction = dice.Between(0.015, 0.090);
                // The second pass (p = 1) is 6–12 °F warmer than the morning one.
                pass.airTemperatureF = std::round(air + p * dice.Between(6, 12));
                pass.trackTemperatureF = std::round(pass.airTemperatureF + dice.Between(15, 30));
                pass.humidity = std::round(dice.Between(30, 65));
                pass.pressureInHg = std::round(dice.Between(29.6, 30.15) * 100) / 100;
                pass.windMph = std::round(dice.Between(0, 9));
                pass.windDirection = static_cast<int>(dice.Between(0, 360));
                // The truncation yields 0, 1 or 2, just as windDirection yields 0 to 359.
                pass.weatherCondition = static_cast<int>(dice.Between(0, 3));
                file.passes.push_back(pass);
            }
            season.push_back(file);
        }
    }
    return season;
}

// Files are written in plan order and writing stops at the first failure, so earlier files stay on
// disk.
bool WriteDemoSeason(const std::string& folder, std::string& error)
{
    std::error_code made;
    // The error_code form does not throw. An existing folder leaves made clear and is accepted.
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = "cannot make the folder " + folder + ": " + made.message();
        return false;
    }
    // A separate seed from the plan's, so the noise does not disturb the plan's draws.
    Dice noise(1320);
    for (const RunFilePlan& file : SeasonPlan()) {
        const bool junior = file.vehicle == Vehicle::Junior;
        std::vector<PassModel> passes;
        for (const Pass& pass : file.passes)
            passes.emplace_back(pass);

        trov::test::RunFileContent content;
        content.version = DRK_VERSION_600;
        content.testDate = file.date;
        PutText(content.description.vehicle, junior ? "Junior dragster" : "Full scale dragster");
        PutText(content.description.track, junior ? "Northfield Dragway" : "Lakeside Raceway");
        PutText(content.description.driver, junior ? "Ella Marsh" : "Tom Reyes");
        PutText(content.description.testName, junior ? "Junior test day" : "Full scale test day");
        PutText(content.description.comment, "Demo season made by Trov.");
        for (const ChannelPlan& plan : kChannels)
            content.channels.push_back(MakeChannel(plan, passes, noise));
        // An index into content.channels, matching Speed's position in kChannels.
        content.speedChannel = kSpeedChannel;
        for (size_t p = 0; p < passes.size(); ++p) {
            auto runId = static_cast<int16_t>(p + 1);
            trov::test::RunFileLap lap;
            // Truncated to milliseconds exactly as in MakeChannel, so laps line up with the
            // samples.
            lap.duration = static_cast<uint32_t>(std::floor(passes[p].Duration() * 1000));
            lap.runId = runId;
            content.laps.push_back(lap);
            // The second pass is stamped 5 hours after the first, so 10:00 becomes 15:00.
            content.runs.push_back(MakeRunRecord(file.passes[p], passes[p], runId,
                                                 file.startSeconds + static_cast<long long>(p) * 5 * 3600));
        }

        const std::string path = folder + "/" + file.name;
        std::vector<uint8_t> bytes = trov::test::BuildRunFile(content);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Checked after the write, which catches a failure either to open or to write.
        if (!out) {
            error = "cannot write " + path;
            return false;
        }
        if (file.receiverLog) {
            // The receiver logged the first pass from the moment the run file begins.
            const trov::test::SimulatedDragRun& motion = passes.front().Motion();
            trov::test::SolutionOptions options;
            std::string log = trov::test::BuildReceiverLog({trov::test::SimulateSolutions(
                [&motion](double t) { return motion.At(t); }, motion.EndTime(), options)});
            // Replaces the four characters of ".drk" with ".rrk".
            const std::string logPath = path.substr(0, path.size() - 4) + ".rrk";
            std::ofstream rrk(logPath, std::ios::binary);
            rrk.write(log.data(), static_cast<std::streamsize>(log.size()));
            if (!rrk) {
                error = "cannot write " + logPath;
                return false;
            }
        }
    }
    return true;
}

}  // namespace demo
