// Any formula text either is rejected with an error code or runs over every sample without
// reading or writing outside its arrays.

#include "channels/CFormulaCompiler.h"
#include "channels/CFormulaTokenizer.h"
#include "channels/CMathEvaluator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Resolves names for the tokenizer: K is constant 0, and A, B and "Speed #1" are channels 0 to 2.
// Any other name is refused.
bool ResolveFuzzName(const char* name, BYTE& type, int16_t& index)
{
    static const char* const channels[] = {"A", "B", "Speed #1"};
    if (std::strcmp(name, "K") == 0) {
        type = MATH_TOKEN_CONSTANT;
        index = 0;
        return true;
    }
    for (int16_t c = 0; c < 3; ++c) {
        if (std::strcmp(name, channels[c]) == 0) {
            type = MATH_TOKEN_CHANNEL;
            index = c;
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // At most 255 bytes are used. A formula containing a zero byte is skipped, since the tokenizer
    // reads a C string.
    const std::string formula(reinterpret_cast<const char*>(data), std::min<size_t>(size, 255));
    if (formula.find('\0') != std::string::npos)
        return 0;
    CFormulaTokenizer tokenizer(ResolveFuzzName);
    std::vector<MATH_TOKEN> tokens;
    int errorCode = 0;
    int position = 0;
    if (!tokenizer.Parse(formula.c_str(), tokens, errorCode, position, nullptr))
        return 0;
    BYTE code[MATH_CODE_SIZE];
    // Compiles into the fixed buffer of MATH_CODE_SIZE bytes; GetCodeLength gives how much of it
    // holds code.
    CFormulaCompiler compiler(tokens, code, MATH_CODE_SIZE);
    if (!compiler.Compile(errorCode, position))
        return 0;

    constexpr DWORD count = 24;
    std::vector<std::vector<float>> inputs;
    // One input array per channel the code refers to, in the order CollectChannelReferences
    // returns them. For example, channel 1 at sample 1 gives 2000 + (37 % 11) * 100 = 2400.
    for (int16_t channel : CMathEvaluator::CollectChannelReferences(code, compiler.GetCodeLength())) {
        std::vector<float> samples(count);
        for (DWORD i = 0; i < count; ++i)
            samples[i] = static_cast<float>((channel + 1) * 1000 + static_cast<int>(i * 37 % 11) * 100);
        inputs.push_back(samples);
    }
    std::vector<float> output(count);
    MATH_EVALUATION evaluation;
    evaluation.code = code;
    evaluation.codeLength = compiler.GetCodeLength();
    // The single constant, the 2.5 that K stands for.
    evaluation.constants = {2.5f};
    for (auto& input : inputs)
        evaluation.channels.push_back(input.data());
    evaluation.output = output.data();
    evaluation.count = count;
    evaluation.periodMs = 10;
    evaluation.frequencyHz = 4;
    evaluation.laps = {{0, 100}, {100, 140}};
    CMathEvaluator evaluator;
    evaluator.Evaluate(evaluation);
    return 0;
}
