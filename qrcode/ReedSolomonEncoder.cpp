#include "qrcode/ReedSolomonEncoder.h"

#include <algorithm>
#include <array>

namespace kavrel {

TReedSolomonEncoder::TReedSolomonEncoder(TGenericGF& Field) : FField(Field)
{
    FGenerators.push_back(TGenericGFPoly::Create(FField, TIntegerArray{1}));
}

const TGenericGFPoly* TReedSolomonEncoder::GeneratorOfDegree(int32_t Degree)
{
    const auto Wanted = static_cast<size_t>(Degree);
    if (Wanted >= FGenerators.size()) {
        const TGenericGFPoly* Last = FGenerators.back();
        for (size_t d = FGenerators.size(); d <= Wanted; ++d) {
            const int32_t Root = FField.Power(static_cast<int32_t>(d) - 1 + FField.FirstRoot());
            const TGenericGFPoly* Next = Last->Times(TGenericGFPoly::Create(FField, TIntegerArray{1, Root}));
            FGenerators.push_back(Next);
            Last = Next;
        }
    }
    return FGenerators[Wanted];
}

void TReedSolomonEncoder::ComputeEC(TIntegerArray& Codewords, int32_t ECCount)
{
    if (ECCount <= 0) {
        return;
    }
    const int32_t DataCount = static_cast<int32_t>(Codewords.size()) - ECCount;
    if (DataCount <= 0) {
        return;
    }

    // Products through a log table and a doubled power table, so no modulo is needed.
    constexpr int32_t Order = 255;
    std::array<int32_t, 256> Log{};
    std::array<int32_t, 2 * Order> Exp{};
    const TIntegerArray& Powers = FField.Powers();
    for (int32_t i = 0; i < Order; ++i) {
        const int32_t Value = Powers[i];
        Exp[i] = Value;
        Exp[i + Order] = Value;
        Log[Value] = i;
    }

    // One scratch block: the generator, the logs of its coefficients, and the remainder
    // register with a zero behind it.
    const auto Count = static_cast<size_t>(ECCount);
    TIntegerArray Scratch(3 * Count + 2, 0);
    int32_t* const Generator = Scratch.data();
    int32_t* const GeneratorLog = Generator + Count + 1;
    int32_t* const R = GeneratorLog + Count;

    // The generator of degree ECCount, one root at a time: the coefficients GeneratorOfDegree
    // gives, without a polynomial object per degree. Entry j is the coefficient of x^(ECCount - j).
    Generator[0] = 1;
    for (int32_t d = 0; d < ECCount; ++d) {
        const int32_t RootLog = (d + FField.FirstRoot()) % Order;
        for (int32_t j = d + 1; j > 0; --j) {
            const int32_t Previous = Generator[j - 1];
            Generator[j] ^= Previous == 0 ? 0 : Exp[Log[Previous] + RootLog];
        }
    }
    // Logs of the coefficients below the leading 1; -1 marks a zero coefficient.
    for (int32_t j = 0; j < ECCount; ++j) {
        const int32_t Coefficient = Generator[j + 1];
        GeneratorLog[j] = Coefficient == 0 ? -1 : Log[Coefficient];
    }

    // Long division of data × x^ECCount by the monic generator in one scratch register:
    // after each data codeword the register holds the running remainder, and leading
    // zero codewords leave it zero, exactly as trimming them would.
    const int32_t* const G = GeneratorLog;
    for (int32_t i = 0; i < DataCount; ++i) {
        const int32_t Factor = Codewords[i] ^ R[0];
        if (Factor == 0) {
            std::copy(R + 1, R + ECCount + 1, R);
            continue;
        }
        const int32_t* const Scaled = Exp.data() + Log[Factor];
        for (int32_t j = 0; j < ECCount; ++j) {
            R[j] = R[j + 1] ^ (G[j] < 0 ? 0 : Scaled[G[j]]);
        }
    }
    std::copy(R, R + ECCount, Codewords.begin() + DataCount);
}

}  // namespace kavrel
