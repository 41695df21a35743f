#include "qrcode/ReedSolomonEncoder.h"

#include <algorithm>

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
    const TIntegerArray& Generator = GeneratorOfDegree(ECCount)->Coeffs();

    // Long division of data × x^ECCount by the monic generator in one scratch register:
    // after each data codeword the register holds the running remainder, and leading
    // zero codewords leave it zero, exactly as trimming them would.
    TIntegerArray Remainder(static_cast<size_t>(ECCount), 0);
    for (int32_t i = 0; i < DataCount; ++i) {
        const int32_t Factor = Codewords[i] ^ Remainder[0];
        std::copy(Remainder.begin() + 1, Remainder.end(), Remainder.begin());
        Remainder.back() = 0;
        if (Factor != 0) {
            for (int32_t j = 0; j < ECCount; ++j) {
                Remainder[j] ^= FField.Multiply(Generator[j + 1], Factor);
            }
        }
    }
    std::copy(Remainder.begin(), Remainder.end(), Codewords.begin() + DataCount);
}

}  // namespace kavrel
