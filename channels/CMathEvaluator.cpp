/*
 * Runs compiled formula bytecode as a stack machine over sample arrays. Evaluate points one cursor
 * at each referenced channel array, and RunPass walks every sample. RunSample decodes the
 * instructions and Execute pops arguments and pushes results; the value left on top becomes that
 * sample's output. The stateful functions (deriv, integ, lap_integ, time, slip, gear) each keep
 * one memory slot per call in the code, chosen by a counter that restarts at zero every sample, so
 * slot k always belongs to the k-th call. Slip and gear need statistics over the whole run, so the
 * sample loop repeats: pass 0 gathers ranges and means, pass 1 fills gear histograms,
 * ComputeGearRatios turns them into ratios, and pass 2 classifies gears.
 */
#include "channels/CMathEvaluator.h"

#include "channels/CFiltri.h"
#include "channels/MathLanguage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr float TWO_PI_APPROX = 6.28f; // the engine's own rounding of 2 pi
constexpr float GRAVITY_APPROX = 9.806f;
// Doubled, this serves as the lap end when there are no laps, so no sample time ever passes it.
constexpr DWORD NO_LAP_END = std::numeric_limits<DWORD>::max();

// Operand of an instruction: a signed 16-bit value stored low byte first in bytes 2 and 3; bytes
// 0x05 and 0x01 read as 261.
int16_t ReadIndex(const BYTE* instruction)
{
    return static_cast<int16_t>(instruction[2] | (instruction[3] << 8));
}

// Inverse of ReadIndex; a negative index round-trips through its 16-bit two's complement pattern.
void WriteIndex(BYTE* instruction, int16_t index)
{
    const auto bits = static_cast<uint16_t>(index);
    instruction[2] = static_cast<BYTE>(bits & 0xFF);
    instruction[3] = static_cast<BYTE>(bits >> 8);
}

// Relies on the channel opcodes forming one contiguous range from MATH_OP_CHANNEL_RESOLVED to
// MATH_OP_DEFINITION.
bool IsChannelCode(BYTE code)
{
    return code >= MATH_OP_CHANNEL_RESOLVED && code <= MATH_OP_DEFINITION;
}

// Truncation toward zero; a value no 64-bit integer holds (or NaN) gives 0 instead of an
// undefined conversion.
int64_t TruncateToInteger(double value)
{
    if (!(value > -9.2e18 && value < 9.2e18)) {
        return 0;
    }
    return static_cast<int64_t>(value);
}

// Divides speed by speedFactor to get metres per second, turns rate from degrees into radians per
// second, and returns v times omega over g. Example: speed 72 with factor 3.6 gives 20 m/s, rate
// 36 gives 0.628 rad/s, and the result is 20 × 0.628 / 9.806 ≈ 1.28.
float LateralAcceleration(float speed, float rate, float speedFactor)
{
    const double metresPerSecond = static_cast<double>(speed) / speedFactor;
    const double radiansPerSecond = static_cast<double>(rate) * TWO_PI_APPROX / 360.0;
    return static_cast<float>(metresPerSecond * radiansPerSecond / GRAVITY_APPROX);
}

} // namespace

float IntegerPower(float x, int power)
{
    // Negating in unsigned arithmetic gives the magnitude even for the most negative int, with no
    // signed overflow.
    unsigned int remaining = power < 0 ? 0u - static_cast<unsigned int>(power) : static_cast<unsigned int>(power);
    float result = 1.0f;
    float square = x;
    // Example: x = 2, power 5 (binary 101). The first bit sets result to 2 and square to 4; the
    // second bit is skipped and square becomes 16; the third sets result to 32.
    while (remaining != 0) {
        if ((remaining & 1u) != 0) {
            result *= square;
        }
        square *= square;
        remaining >>= 1;
    }
    return power < 0 ? 1.0f / result : result;
}

CMathEvaluator::CMathEvaluator() = default;

std::vector<int16_t> CMathEvaluator::CollectChannelReferences(BYTE* code, int codeLength)
{
    std::vector<int16_t> references;
    for (int pc = 0; pc < codeLength;) {
        const int length = GetMathInstructionLength(code[pc]);
        // Stops at an unknown opcode (length 0) or at an instruction that would run past the end,
        // leaving the rest of the code unrewritten.
        if (length == 0 || pc + length > codeLength) {
            break;
        }
        if (IsChannelCode(code[pc])) {
            const int16_t index = ReadIndex(code + pc);
            // A linear search keeps the list in order of first use. Indices 7, 3, 7 give the list
            // [7, 3] and are rewritten to 0, 1, 0. Evaluate expects evaluation.channels in this
            // same order.
            auto found = std::find(references.begin(), references.end(), index);
            if (found == references.end()) {
                references.push_back(index);
                found = references.end() - 1;
            }
            WriteIndex(code + pc, static_cast<int16_t>(found - references.begin()));
        }
        pc += length;
    }
    return references;
}

bool CMathEvaluator::UsesSmoothedInputs(const BYTE* code, int codeLength)
{
    for (int pc = 0; pc < codeLength;) {
        const int length = GetMathInstructionLength(code[pc]);
        if (length == 0) {
            break;
        }
        // Relies on bike_angle through bike_cornrad forming one contiguous opcode range.
        if (code[pc] >= MATH_OP_BIKE_ANGLE && code[pc] <= MATH_OP_BIKE_CORNRAD) {
            return true;
        }
        pc += length;
    }
    return false;
}

int CMathEvaluator::CountPasses(const BYTE* code, int codeLength)
{
    for (int pc = 0; pc < codeLength;) {
        const int length = GetMathInstructionLength(code[pc]);
        if (length == 0) {
            break;
        }
        if (code[pc] == MATH_OP_GEAR) {
            return 3;
        }
        if (code[pc] == MATH_OP_SLIP) {
            return 2;
        }
        pc += length;
    }
    return 1;
}

void CMathEvaluator::Evaluate(MATH_EVALUATION& evaluation)
{
    // Period in seconds, the step used by deriv, integ and time; 20 ms gives 0.02.
    m_samplePeriod = static_cast<float>(evaluation.periodMs) / 1000.0f;
    m_speedFactor = evaluation.speedFactor;
    m_metresPerLengthUnit = evaluation.metresPerLengthUnit;
    // Cursor k starts at the head of channel array k, matching the rewritten index k in the code.
    m_cursors.assign(evaluation.channels.size(), Cursor{});
    for (size_t c = 0; c < evaluation.channels.size(); ++c) {
        m_cursors[c].first = evaluation.channels[c];
    }

    const int passes = CountPasses(evaluation.code, evaluation.codeLength);
    RunPass(evaluation, 0);
    if (passes >= 2) {
        RunPass(evaluation, 1);
    }
    if (passes == 3) {
        // Must run after pass 1 has filled the histograms and before pass 2 reads the ratios.
        ComputeGearRatios();
        RunPass(evaluation, 2);
    }
    // The cursors point into the caller's arrays; clearing them keeps none past this call.
    m_cursors.clear();
}

void CMathEvaluator::ResetFunctionState()
{
    m_slipMean.fill(0.0f);
    m_lowestGear.fill(0);
    m_highestGear.fill(0);
    for (auto& histogram : m_ratioHistogram) {
        histogram.fill(0);
    }
    for (auto& ratios : m_gearRatios) {
        ratios.fill(0.0f);
    }
    // These extremes let the first ratio of pass 0 set both minimum and maximum.
    m_ratioMinimum.fill(1e20f);
    m_ratioMaximum.fill(-1e20f);
}

void CMathEvaluator::RunPass(MATH_EVALUATION& evaluation, int pass)
{
    m_stackTop = 0;
    // Per-sample memories restart with each pass. Function state (slip means, gear ranges,
    // histograms) is cleared only before pass 0, because the later passes read it.
    m_derivMemory.fill(0.0f);
    m_integMemory.fill(0.0f);
    m_lapIntegMemory.fill(0.0f);
    m_timeMemory.fill(0.0f);
    if (pass == 0) {
        ResetFunctionState();
    }
    for (Cursor& cursor : m_cursors) {
        cursor.current = cursor.first;
    }
    // The vehicle-dynamics functions read smoothed inputs; each pass smooths the arrays again.
    if (UsesSmoothedInputs(evaluation.code, evaluation.codeLength)) {
        CFiltri filters;
        // 50 Hz gives a half width of 25 samples; a negative frequency gives 0.
        const auto halfWidth = static_cast<uint32_t>(std::max(evaluation.frequencyHz, 0) / 2);
        for (float* channel : evaluation.channels) {
            filters.MovingAverage(channel, evaluation.count, halfWidth);
        }
    }

    const int64_t period = evaluation.periodMs;
    const auto& laps = evaluation.laps;
    int64_t lapEnd = laps.empty() ? static_cast<int64_t>(NO_LAP_END) * 2
                                  : static_cast<int64_t>(laps[0].start) + laps[0].duration;
    size_t nextLap = 1;
    int64_t t = period;

    for (DWORD i = 0; i < evaluation.count; ++i) {
        m_sampleIndex = static_cast<int32_t>(i);
        // Sample i is taken at time (i + 1) × period. Example: period 100 ms and a first lap
        // starting at 0 with duration 1000. Sample 9 at 1000 ms stays in lap 0; sample 10 at 1100
        // ms moves to the next lap and restarts lap_integ and time. After the last listed lap,
        // nothing switches or restarts.
        if (t > lapEnd && nextLap < laps.size()) {
            lapEnd = static_cast<int64_t>(laps[nextLap].start) + laps[nextLap].duration;
            ++nextLap;
            m_lapIntegMemory.fill(0.0f);
            m_timeMemory.fill(0.0f);
        }
        // Resetting the counters each sample keeps every call site bound to the same slot.
        m_derivCounter = m_integCounter = m_lapIntegCounter = m_timeCounter = 0;
        m_slipCounter = m_gearCounter = 0;
        m_slipPass = m_gearPass = static_cast<int16_t>(pass);

        RunSample(evaluation);
        // The top of the stack is the sample's value; an empty stack leaves output[i] as it was.
        if (m_stackTop > 0) {
            evaluation.output[i] = m_stack[--m_stackTop];
        }
        for (Cursor& cursor : m_cursors) {
            ++cursor.current;
        }
        t += period;
    }
}

bool CMathEvaluator::RunSample(const MATH_EVALUATION& evaluation)
{
    for (int pc = 0; pc < evaluation.codeLength;) {
        const BYTE code = evaluation.code[pc];
        const int length = GetMathInstructionLength(code);
        // An unknown opcode or a truncated instruction ends the sample early; values already
        // pushed stay on the stack.
        if (length == 0 || pc + length > evaluation.codeLength) {
            return false;
        }
        if (!Execute(code, evaluation.code + pc, evaluation)) {
            return false;
        }
        pc += length;
    }
    return true;
}

bool CMathEvaluator::Pop(float& value)
{
    // Underflow and overflow return false, which fails the sample instead of reaching outside
    // m_stack.
    if (m_stackTop == 0) {
        return false;
    }
    value = m_stack[--m_stackTop];
    return true;
}

bool CMathEvaluator::Push(double value)
{
    if (m_stackTop >= MATH_STACK_CAPACITY) {
        return false;
    }
    m_stack[m_stackTop++] = static_cast<float>(value);
    return true;
}

bool CMathEvaluator::Execute(BYTE code, const BYTE* instruction, const MATH_EVALUATION& evaluation)
{
    switch (code) {
    case MATH_OP_NUMBER: {
        float value = 0.0f;
        // Byte 1 selects the type of the literal: 1 means the four bytes at offset 2 are a float's
        // bit pattern; any other value means a 32-bit integer that is converted to float.
        if (instruction[1] == 1) {
            std::memcpy(&value, instruction + 2, sizeof(value));
        } else {
            int32_t integer = 0;
            std::memcpy(&integer, instruction + 2, sizeof(integer));
            value = static_cast<float>(integer);
        }
        return Push(value);
    }
    case MATH_OP_CONSTANT: {
        const int index = ReadIndex(instruction);
        if (index < 0 || index >= static_cast<int>(evaluation.constants.size())) {
            return false;
        }
        return Push(evaluation.constants[static_cast<size_t>(index)]);
    }
    case MATH_OP_CHANNEL_RESOLVED:
    case MATH_OP_CHANNEL:
    case MATH_OP_DEFINITION: {
        const int index = ReadIndex(instruction);
        if (index < 0 || index >= static_cast<int>(m_cursors.size())) {
            return false;
        }
        // Pushes the current sample of the referenced channel; the index is the rewritten
        // reference position.
        return Push(*m_cursors[static_cast<size_t>(index)].current);
    }
    default:
        break;
    }

    // Operators and functions: pop the arguments (last first), then push the result.
    const int argumentCount = code <= MATH_OP_POWER ? 2 : instruction[1];
    float arguments[4] = {};
    if (argumentCount < 0 || argumentCount > 4) {
        return false;
    }
    // Popping from last to first restores source order. For a - b, a lies below b on the stack and
    // lands in arguments[0].
    for (int k = argumentCount - 1; k >= 0; --k) {
        if (!Pop(arguments[k])) {
            return false;
        }
    }
    const float a = arguments[0];
    const float b = arguments[1];
    const float c = arguments[2];
    const double x = a;
    const double y = b;
    switch (code) {
    case MATH_OP_ADD: return Push(x + y);
    case MATH_OP_SUBTRACT: return Push(x - y);
    case MATH_OP_MULTIPLY: return Push(x * y);
    // Division by exactly zero yields 0 rather than infinity or NaN.
    case MATH_OP_DIVIDE: return Push(b == 0.0f ? 0.0 : x / y);
    case MATH_OP_POWER: return Push(std::pow(x, y));
    case MATH_OP_SQRT: return Push(std::sqrt(x));
    case MATH_OP_EXP: return Push(std::exp(x));
    case MATH_OP_LOG: return Push(std::log10(x));
    case MATH_OP_LN: return Push(std::log(x));
    case MATH_OP_SIN: return Push(std::sin(x));
    case MATH_OP_COS: return Push(std::cos(x));
    case MATH_OP_TAN: return Push(std::tan(x));
    case MATH_OP_ASIN: return Push(std::asin(x));
    case MATH_OP_ACOS: return Push(std::acos(x));
    case MATH_OP_ATAN: return Push(std::atan(x));
    case MATH_OP_ABS: return Push(std::fabs(x));
    // Each stateful function checks its slot counter first; code with more calls than
    // MATH_FUNCTION_SLOTS fails the sample.
    case MATH_OP_DERIV:
        if (m_derivCounter >= MATH_FUNCTION_SLOTS) {
            return false;
        }
        return Push(Deriv(a));
    case MATH_OP_INTEG:
        if (m_integCounter >= MATH_FUNCTION_SLOTS) {
            return false;
        }
        return Push(Integ(a, m_integMemory, m_integCounter));
    case MATH_OP_LAP_INTEG:
        if (m_lapIntegCounter >= MATH_FUNCTION_SLOTS) {
            return false;
        }
        return Push(Integ(a, m_lapIntegMemory, m_lapIntegCounter));
    case MATH_OP_MIN: return Push(std::min(a, b));
    case MATH_OP_MED: return Push((x + y) * 0.5);
    case MATH_OP_MAX: return Push(std::max(a, b));
    // The filters pass a through only inside the bounds and give 0 otherwise: high-pass needs a >
    // b, low-pass needs a < b, band-pass needs b < a < c.
    case MATH_OP_HIGH_PASS: return Push(b < a ? a : 0.0f);
    case MATH_OP_LOW_PASS: return Push(b > a ? a : 0.0f);
    case MATH_OP_BAND_PASS: return Push(b < a && c > a ? a : 0.0f);
    case MATH_OP_BIT_AND:
        // Operands are truncated toward zero, and only the low 32 bits of the result are pushed,
        // as unsigned; bit_not of 5 gives 4294967290.
        return Push(static_cast<uint32_t>(TruncateToInteger(x) & TruncateToInteger(y)));
    case MATH_OP_BIT_OR:
        return Push(static_cast<uint32_t>(TruncateToInteger(x) | TruncateToInteger(y)));
    case MATH_OP_BIT_XOR:
        return Push(static_cast<uint32_t>(TruncateToInteger(x) ^ TruncateToInteger(y)));
    case MATH_OP_BIT_NOT: return Push(static_cast<uint32_t>(~TruncateToInteger(x)));
    case MATH_OP_TIME:
        if (m_timeCounter >= MATH_FUNCTION_SLOTS) {
            return false;
        }
        return Push(Time());
    case MATH_OP_BIKE_ANGLE: return Push(BikeAngle(a, b));
    case MATH_OP_GEAR:
        if (m_gearCounter >= MATH_FUNCTION_SLOTS) {
            return false;
        }
        return Push(Gear(a, b, c, arguments[3]));
    case MATH_OP_SLIP:
        if (m_slipCounter >= MATH_FUNCTION_SLOTS) {
            return false;
        }
        return Push(Slip(a, b));
    case MATH_OP_BIKE_ACCLAT: return Push(LateralAcceleration(a, b, m_speedFactor));
    case MATH_OP_BIKE_CORNRAD: {
        const double metresPerSecond = x / m_speedFactor;
        // Treats b as degrees per second; the radius is metres per second over radians per second,
        // divided by metres per length unit. 20 m/s at 0.628 rad/s gives about 31.8 m.
        const double radiansPerSecond = y * TWO_PI_APPROX / 360.0;
        return Push(metresPerSecond / radiansPerSecond / m_metresPerLengthUnit);
    }
    case MATH_OP_GT: return Push(a > b ? 1.0 : 0.0);
    case MATH_OP_GE: return Push(a >= b ? 1.0 : 0.0);
    case MATH_OP_LT: return Push(a < b ? 1.0 : 0.0);
    case MATH_OP_LE: return Push(a <= b ? 1.0 : 0.0);
    case MATH_OP_EQ: return Push(a == b ? 1.0 : 0.0);
    case MATH_OP_NE: return Push(a == b ? 0.0 : 1.0);
    // A nonzero first argument selects the second argument, zero selects the third.
    case MATH_OP_IF: return Push(a != 0.0f ? b : c);
    // b is passed as the first argument of atan2, so the result is the angle of the point (a, b).
    case MATH_OP_ATAN2: return Push(std::atan2(y, x));
    default: return false;
    }
}

float CMathEvaluator::Deriv(float a)
{
    // Backward difference over one period, so the first sample of a pass compares against 0. With
    // period 0.01, previous 2 and a 2.5, the result is 50. A zero period gives 0.
    float& previous = m_derivMemory[m_derivCounter++];
    const float result = m_samplePeriod > 0.0f
                             ? static_cast<float>((static_cast<double>(a) - previous) / m_samplePeriod)
                             : 0.0f;
    previous = a;
    return result;
}

float CMathEvaluator::Integ(float a, std::array<float, MATH_FUNCTION_SLOTS>& memory, WORD& counter)
{
    // Rectangle rule that returns the sum before adding the current sample, so the first sample
    // yields 0. With a = 3 and period 0.01, successive samples yield 0, 0.03, 0.06.
    float& sum = memory[counter++];
    const float result = sum;
    sum = static_cast<float>(sum + static_cast<double>(a) * m_samplePeriod);
    return result;
}

float CMathEvaluator::Time()
{
    // Yields 0, period, 2 × period and so on, restarting at 0 on each new lap.
    float& elapsed = m_timeMemory[m_timeCounter++];
    const float result = elapsed;
    elapsed += m_samplePeriod;
    return result;
}

float CMathEvaluator::Slip(float rpm, float speed)
{
    float& mean = m_slipMean[m_slipCounter++];
    if (m_slipPass == 0) {
        // Pass 0 returns the raw rpm-per-speed quotient (0 at or below 100 rpm or 0.1 speed) and
        // keeps a running mean over every sample, zeros included. With q of 5 and then 7, the mean
        // goes 5, then (7 + 5 × 1) / 2 = 6.
        const float q = rpm > 100.0f && speed > 0.1f ? rpm / speed : 0.0f;
        mean = static_cast<float>((q + static_cast<double>(mean) * m_sampleIndex) / (m_sampleIndex + 1.0));
        return q;
    }
    // Every later pass normalises by the mean of the first.
    if (speed > 0.1f && mean > 0.0f) {
        // A later pass returns the quotient divided by the pass-0 mean, so 1 means equal to the
        // run's average.
        return static_cast<float>(static_cast<double>(rpm) / speed / mean);
    }
    return 0.0f;
}

float CMathEvaluator::Gear(float rpm, float speed, float lowest, float highest)
{
    const size_t slot = m_gearCounter++;
    // Ratio is speed per rpm. Samples at or below 1500 rpm or 7 speed give 0, and that 0 still
    // takes part in the minimum and maximum.
    const float ratio = rpm > 1500.0f && speed > 7.0f ? speed / rpm : 0.0f;
    float& minimum = m_ratioMinimum[slot];
    float& maximum = m_ratioMaximum[slot];
    if (m_gearPass == 0) {
        minimum = std::min(minimum, ratio);
        maximum = std::max(maximum, ratio);
        m_lowestGear[slot] = static_cast<int32_t>(TruncateToInteger(lowest));
        m_highestGear[slot] = static_cast<int32_t>(TruncateToInteger(highest));
        return ratio;
    }
    if (m_gearPass == 1) {
        // The arrays are smoothed again before this pass, so a ratio may now fall outside the
        // range seen in pass 0: the bin is kept inside the histogram.
        int bin = 0;
        const double span = static_cast<double>(maximum) - minimum;
        if (span > 0.0) {
            // Example: minimum 0, maximum 0.05, ratio 0.021 gives position 21 and bin 21. A ratio
            // of 0.06 gives 60, which is clamped to bin 49.
            const double position = 50.0 * (ratio - static_cast<double>(minimum)) / span;
            bin = position >= 49.0 ? 49 : (position > 0.0 ? static_cast<int>(position) : 0);
        }
        ++m_ratioHistogram[slot][static_cast<size_t>(bin)];
        return ratio;
    }
    const int32_t lowestGear = m_lowestGear[slot];
    // Without any spread of ratios there is nothing to tell the gears apart.
    if (!(maximum > minimum)) {
        return static_cast<float>(lowestGear);
    }
    const int64_t gears = std::min<int64_t>(static_cast<int64_t>(m_highestGear[slot]) - lowestGear, 9);
    const auto& ratios = m_gearRatios[slot];
    int i = 0;
    // Counts the midpoints between consecutive ratios that the ratio reaches. With lowest gear 1
    // and ratios 0.02, 0.03, 0.04, a ratio of 0.033 passes 0.025 but not 0.035, so the result is
    // gear 2.
    while (i < gears && (ratios[static_cast<size_t>(i)] + ratios[static_cast<size_t>(i) + 1]) / 2.0f <= ratio) {
        ++i;
    }
    return static_cast<float>(static_cast<int64_t>(lowestGear) + i);
}

void CMathEvaluator::ComputeGearRatios()
{
    for (size_t slot = 0; slot < MATH_FUNCTION_SLOTS; ++slot) {
        auto& bins = m_ratioHistogram[slot];
        // Only ten ratios exist per call: a wider gear range uses the first ten.
        const int64_t gears = std::min<int64_t>(
            static_cast<int64_t>(m_highestGear[slot]) - m_lowestGear[slot], 9);

        bins[0] = 0; // samples with low rpm or speed
        // The forward sweep, then the backward sweep, zero each bin not strictly above its
        // neighbour, leaving local peaks: 3, 5, 4 becomes 0, 5, 4 and then 0, 5, 0.
        for (size_t j = 0; j < 49; ++j) {
            if (bins[j] <= bins[j + 1]) {
                bins[j] = 0;
            }
        }
        for (size_t j = 49; j >= 1; --j) {
            if (bins[j] <= bins[j - 1]) {
                bins[j] = 0;
            }
        }

        std::array<size_t, 10> peaks{};
        // Picks gears + 1 peaks in falling count order. Each pick must be below limit; bumping the
        // chosen bin by one before it becomes the limit lets another bin with the same count be
        // picked next. If no bin qualifies, best stays at bin 0. A negative gear range picks
        // nothing.
        DWORD limit = std::numeric_limits<DWORD>::max();
        for (int64_t i = 0; i < 10; ++i) {
            if (i > gears) {
                continue;
            }
            size_t best = 0;
            for (size_t j = 0; j < 50; ++j) {
                if (bins[j] > bins[best] && bins[j] < limit) {
                    best = j;
                }
            }
            peaks[static_cast<size_t>(i)] = best;
            limit = ++bins[best];
        }
        if (gears > 0) {
            // Sorting the picked bins puts the ratios in ascending order, which Gear's midpoint
            // search needs; entries beyond gears stay at bin 0.
            std::sort(peaks.begin(), peaks.begin() + gears + 1);
        }

        const double minimum = m_ratioMinimum[slot];
        const double span = static_cast<double>(m_ratioMaximum[slot]) - minimum;
        for (size_t i = 0; i < 10; ++i) {
            // Each ratio is the centre of its bin: minimum 0.01, span 0.05 and bin 9 give 0.01 +
            // 0.05 × 9.5 / 50 = 0.0195.
            m_gearRatios[slot][i] = static_cast<float>(minimum + span * (static_cast<double>(peaks[i]) + 0.5) / 50.0);
        }
    }
}

float CMathEvaluator::BikeAngle(float speed, float rate) const
{
    const float lateral = LateralAcceleration(speed, rate, m_speedFactor);
    // Turns lateral acceleration into an angle in degrees through atan and 360 / TWO_PI_APPROX.
    // The magnitude is then mapped through a fixed fifth-degree polynomial, the sign is restored,
    // and the result is clamped to ±70.
    const float angle = static_cast<float>(std::atan(static_cast<double>(lateral)) * 360.0 / TWO_PI_APPROX);
    const float x = std::fabs(angle);
    const float p = 2.339e-7f * IntegerPower(x, 5) - 5.105e-5f * IntegerPower(x, 4) +
                    0.003449f * IntegerPower(x, 3) - 0.06548f * IntegerPower(x, 2) + 0.6076f * x;
    const float signedAngle = angle > 0.0f ? p : -p;
    return std::clamp(signedAngle, -70.0f, 70.0f);
}
