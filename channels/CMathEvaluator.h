#pragma once
// Runs compiled formula code once per sample of a math channel, with the memories that deriv,
// integ, lap_integ and time keep across samples and the whole-run passes of slip and gear.
// It works on arrays only; the engine fetches them from the run file.

#include "channels/MathRecords.h"

#include <array>
#include <vector>

// Start and length of one lap, in milliseconds from the start of the run file.
struct MATH_LAP_SPAN
{
    DWORD start = 0;
    DWORD duration = 0;
};

// Everything one evaluation reads and writes.
struct MATH_EVALUATION
{
    const BYTE* code = nullptr;
    int codeLength = 0;
    std::vector<float> constants;       // constant values by constant index
    std::vector<float*> channels;       // resampled referenced channels, `count` floats each,
                                        // by position in the reference list (smoothed in place)
    float* output = nullptr;            // `count` floats
    DWORD count = 0;
    int periodMs = 0;                   // period of the computed channel
    int frequencyHz = 0;
    std::vector<MATH_LAP_SPAN> laps;
    float speedFactor = 1.0f;           // metres per second to the displayed speed unit
    float metresPerLengthUnit = 1.0f;
};

class CMathEvaluator
{
public:
    CMathEvaluator();

    // Rewrites the index of every channel instruction (codes 2, 3, 4) to its position in the list
    // of distinct referenced indices and returns that list, in order of first use.
    static std::vector<int16_t> CollectChannelReferences(BYTE* code, int codeLength);
    // Passes the code needs: 3 when the first of gear and slip is gear, 2 when it is slip, else 1.
    static int CountPasses(const BYTE* code, int codeLength);
    // True when the code calls bike_angle, gear, slip, bike_acclat or bike_cornrad, whose inputs
    // are smoothed at the start of every pass.
    static bool UsesSmoothedInputs(const BYTE* code, int codeLength);

    // Runs every pass over all samples; the last pass leaves the result in `output`.
    void Evaluate(MATH_EVALUATION& evaluation);

private:
    struct Cursor
    {
        float* first = nullptr;
        float* current = nullptr;
    };

    void ResetFunctionState();
    void RunPass(MATH_EVALUATION& evaluation, int pass);
    void ComputeGearRatios();
    bool RunSample(const MATH_EVALUATION& evaluation);
    bool Execute(BYTE code, const BYTE* instruction, const MATH_EVALUATION& evaluation);
    bool Pop(float& value);
    bool Push(double value);

    float Deriv(float a);
    float Integ(float a, std::array<float, MATH_FUNCTION_SLOTS>& memory, WORD& counter);
    float Time();
    float Slip(float rpm, float speed);
    float Gear(float rpm, float speed, float lowest, float highest);
    float BikeAngle(float speed, float rate) const;

    std::array<float, MATH_STACK_CAPACITY> m_stack{};
    DWORD m_stackTop = 0;
    std::vector<Cursor> m_cursors;
    float m_speedFactor = 1.0f;
    float m_metresPerLengthUnit = 1.0f;

    std::array<float, MATH_FUNCTION_SLOTS> m_derivMemory{};
    WORD m_derivCounter = 0;
    std::array<float, MATH_FUNCTION_SLOTS> m_integMemory{};
    WORD m_integCounter = 0;
    std::array<float, MATH_FUNCTION_SLOTS> m_lapIntegMemory{};
    WORD m_lapIntegCounter = 0;
    std::array<float, MATH_FUNCTION_SLOTS> m_timeMemory{};
    WORD m_timeCounter = 0;
    float m_samplePeriod = 0.0f;

    int16_t m_slipPass = 0;
    WORD m_slipCounter = 0;
    int32_t m_sampleIndex = 0;
    std::array<float, MATH_FUNCTION_SLOTS> m_slipMean{};
    int16_t m_gearPass = 0;
    WORD m_gearCounter = 0;
    std::array<int32_t, MATH_FUNCTION_SLOTS> m_lowestGear{};
    std::array<int32_t, MATH_FUNCTION_SLOTS> m_highestGear{};
    std::array<float, MATH_FUNCTION_SLOTS> m_ratioMinimum{};
    std::array<float, MATH_FUNCTION_SLOTS> m_ratioMaximum{};
    std::array<std::array<DWORD, 50>, MATH_FUNCTION_SLOTS> m_ratioHistogram{};
    std::array<std::array<float, 10>, MATH_FUNCTION_SLOTS> m_gearRatios{};
};

// x raised to an integer power by repeated squaring; a negative power gives 1 over the power of
// its absolute value.
float IntegerPower(float x, int power);
