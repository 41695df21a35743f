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
    // One scratch block: the generator, the logs of its coefficients, and the remainder
    // register with a zero behind it.
    const auto Count = static_cast<size_t>(ECCount);
    TIntegerArray Scratch(3 * Count + 2, 0);
    int32_t* const Generator = Scratch.data();
    int32_t* const GeneratorLog = Generator + Count + 1;
    int32_t* const R = GeneratorLog + Count;

    if (FField.Size() != 256) {
        const auto Multiply = [this](int32_t A, int32_t B) { return FField.Multiply(A, B); };
        BuildGenerator(ECCount, Multiply, Generator);
        for (int32_t i = 0; i < DataCount; ++i) {
            const int32_t Factor = Codewords[i] ^ R[0];
            for (int32_t j = 0; j < ECCount; ++j) {
                R[j] = R[j + 1] ^ Multiply(Generator[j + 1], Factor);
            }
        }
        std::copy(R, R + ECCount, Codewords.begin() + DataCount);
        return;
    }

    // The field of QR Code: products through a log table and a doubled power table of our
    // own on the stack, so that neither a modulo nor the field's heap tables are needed.
    constexpr int32_t Order = 255;
    std::array<int32_t, 2 * Order + 1> Exp{};
    std::array<int32_t, 256> Log{};
    TGenericGF::ComputePowers(FField.Polynomial(), 256, Exp);
    for (int32_t i = 0; i < Order; ++i) {
        Exp[i + Order] = Exp[i];
        Log[Exp[i]] = i;
    }
    BuildGenerator(ECCount, [&Exp, &Log](int32_t A, int32_t B) { return A == 0 || B == 0 ? 0 : Exp[Log[A] + Log[B]]; },
                   Generator);
    // A zero coefficient has no log; its products are all zero, so it takes the slower
    // loop below. The generators of QR Code have none.
    bool HasZero = false;
    for (int32_t j = 0; j < ECCount; ++j) {
        HasZero = HasZero || Generator[j + 1] == 0;
        GeneratorLog[j] = Generator[j + 1] == 0 ? -1 : Log[Generator[j + 1]];
    }

    // Long division of data × x^ECCount by the monic generator in the register: after each
    // data codeword it holds the running remainder, and leading zero codewords leave it
    // zero, exactly as trimming them would.
    for (int32_t i = 0; i < DataCount; ++i) {
        const int32_t Factor = Codewords[i] ^ R[0];
        if (Factor == 0) {
            std::copy(R + 1, R + ECCount + 1, R);
            continue;
        }
        const int32_t* const Scaled = Exp.data() + Log[Factor];
        if (HasZero) {
            for (int32_t j = 0; j < ECCount; ++j) {
                R[j] = R[j + 1] ^ (GeneratorLog[j] < 0 ? 0 : Scaled[GeneratorLog[j]]);
            }
        } else {
            for (int32_t j = 0; j < ECCount; ++j) {
                R[j] = R[j + 1] ^ Scaled[GeneratorLog[j]];
            }
        }
    }
    std::copy(R, R + ECCount, Codewords.begin() + DataCount);
}

template <typename TMultiply>
void TReedSolomonEncoder::BuildGenerator(int32_t Degree, TMultiply Multiply, int32_t* Generator) const
{
    // One root at a time: the coefficients GeneratorOfDegree gives, without a polynomial
    // object per degree. Entry j is the coefficient of x^(Degree - j).
    Generator[0] = 1;
    int32_t Root = 1;
    for (int32_t i = 0; i < FField.FirstRoot(); ++i) {
        Root = Multiply(Root, 2);
    }
    for (int32_t d = 0; d < Degree; ++d) {
        for (int32_t j = d + 1; j > 0; --j) {
            Generator[j] ^= Multiply(Generator[j - 1], Root);
        }
        Root = Multiply(Root, 2);
    }
}

}  // namespace kavrel
