#include "qrcode/ReedSolomonEncoder.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>

namespace kavrel {

namespace {

// Products in the field of QR Code through a log table and a doubled power table on the
// stack, so that neither a modulo nor the field's heap tables are needed.
struct TQRFieldTables {
    static constexpr int32_t Order = 255;
    std::array<int32_t, 2 * Order + 1> Exp{};
    std::array<int32_t, 256> Log{};

    explicit TQRFieldTables(int32_t Polynomial) {
        TGenericGF::ComputePowers(Polynomial, 256, Exp);
        for (int32_t i = 0; i < Order; ++i) {
            Exp[i + Order] = Exp[i];
            Log[Exp[i]] = i;
        }
    }

    int32_t Multiply(int32_t A, int32_t B) const { return A == 0 || B == 0 ? 0 : Exp[Log[A] + Log[B]]; }
};

// Writes the Degree + 1 coefficients of the generator with the roots alpha^FirstRoot ..
// alpha^(FirstRoot + Degree - 1), highest first, into Generator: the coefficients
// GeneratorOfDegree gives, one root at a time, without a polynomial object per degree.
template <typename TMultiply>
[[gnu::always_inline]] inline void BuildGenerator(int32_t Degree, int32_t FirstRoot, TMultiply Multiply,
                                                  int32_t* Generator) {
    Generator[0] = 1;
    int32_t Root = 1;
    for (int32_t i = 0; i < FirstRoot; ++i) {
        Root = Multiply(Root, 2);
    }
    for (int32_t d = 0; d < Degree; ++d) {
        for (int32_t j = d + 1; j > 0; --j) {
            Generator[j] ^= Multiply(Generator[j - 1], Root);
        }
        Root = Multiply(Root, 2);
    }
}

// Long division of Data × x^n by the monic Generator of degree n = EC.size() in a shift
// register: after each data codeword R holds the running remainder, and leading zero
// codewords leave it zero, exactly as trimming them would. R has n + 1 entries, all 0, the
// last one a zero that shifts in; the remainder is copied into EC.
template <typename TMultiply>
[[gnu::always_inline]] inline void DivideInRegister(std::span<const int32_t> Data, const int32_t* Generator,
                                                    TMultiply Multiply, int32_t* R, std::span<int32_t> EC) {
    const auto Count = static_cast<int32_t>(EC.size());
    for (const int32_t Codeword : Data) {
        const int32_t Factor = Codeword ^ R[0];
        for (int32_t j = 0; j < Count; ++j) {
            R[j] = R[j + 1] ^ Multiply(Generator[j + 1], Factor);
        }
    }
    std::copy(R, R + Count, EC.begin());
}

// The same division with every product read from the power table Exp at the sum of two
// logs. GeneratorLog holds the logs of the generator's coefficients below the leading 1;
// a zero coefficient has no log and is marked -1 there (HasZero), its products all zero.
[[gnu::always_inline]] inline void DivideByLogs(std::span<const int32_t> Data, const int32_t* GeneratorLog,
                                                bool HasZero, const int32_t* Exp, const int32_t* Log, int32_t* R,
                                                std::span<int32_t> EC) {
    const auto Count = static_cast<int32_t>(EC.size());
    for (const int32_t Codeword : Data) {
        const int32_t Factor = Codeword ^ R[0];
        if (Factor == 0) {
            std::copy(R + 1, R + Count + 1, R);
            continue;
        }
        const int32_t* const Scaled = Exp + Log[Factor];
        if (HasZero) {
            for (int32_t j = 0; j < Count; ++j) {
                R[j] = R[j + 1] ^ (GeneratorLog[j] < 0 ? 0 : Scaled[GeneratorLog[j]]);
            }
        } else {
            for (int32_t j = 0; j < Count; ++j) {
                R[j] = R[j + 1] ^ Scaled[GeneratorLog[j]];
            }
        }
    }
    std::copy(R, R + Count, EC.begin());
}

// One heap block for a division by a generator of degree Count: the generator, the logs of
// its coefficients, and the remainder register with a zero behind it, all 0 at first.
struct TDivisionScratch {
    explicit TDivisionScratch(size_t Count)
        : Store(3 * Count + 2, 0),
          Generator(Store.data()),
          GeneratorLog(Generator + Count + 1),
          Register(GeneratorLog + Count) {}

    TIntegerArray Store;
    int32_t* const Generator;
    int32_t* const GeneratorLog;
    int32_t* const Register;
};

// The EC codewords over any field, with the field's own products.
void RemainderInAnyField(TGenericGF& Field, std::span<const int32_t> Data, std::span<int32_t> EC) {
    TDivisionScratch Scratch(EC.size());
    const auto Multiply = [&Field](int32_t A, int32_t B) { return Field.Multiply(A, B); };
    BuildGenerator(static_cast<int32_t>(EC.size()), Field.FirstRoot(), Multiply, Scratch.Generator);
    DivideInRegister(Data, Scratch.Generator, Multiply, Scratch.Register, EC);
}

// The EC codewords over the field of QR Code, the path of every encode.
[[gnu::always_inline]] inline void RemainderInQRField(const TGenericGF& Field, std::span<const int32_t> Data,
                                                      std::span<int32_t> EC) {
    const auto Count = static_cast<int32_t>(EC.size());
    TDivisionScratch Scratch(EC.size());
    const TQRFieldTables Tables(Field.Polynomial());
    const auto Multiply = [&Tables](int32_t A, int32_t B) { return Tables.Multiply(A, B); };
    BuildGenerator(Count, Field.FirstRoot(), Multiply, Scratch.Generator);
    // A zero coefficient has no log. The generators of QR Code have none; the division still
    // allows for one.
    bool HasZero = false;
    for (int32_t j = 0; j < Count; ++j) {
        const int32_t Coefficient = Scratch.Generator[j + 1];
        HasZero = HasZero || Coefficient == 0;
        Scratch.GeneratorLog[j] = Coefficient == 0 ? -1 : Tables.Log[Coefficient];
    }
    DivideByLogs(Data, Scratch.GeneratorLog, HasZero, Tables.Exp.data(), Tables.Log.data(), Scratch.Register, EC);
}

}  // namespace

TReedSolomonEncoder::TReedSolomonEncoder(TGenericGF& Field) : FField(Field) {
    FGenerators.push_back(TGenericGFPoly::Create(FField, TIntegerArray{1}));
}

const TGenericGFPoly* TReedSolomonEncoder::GeneratorOfDegree(int32_t Degree) {
    assert(Degree >= 0);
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

void TReedSolomonEncoder::ComputeEC(TIntegerArray& Codewords, int32_t ECCount) {
    if (ECCount <= 0) {
        return;
    }
    const int32_t DataCount = static_cast<int32_t>(Codewords.size()) - ECCount;
    if (DataCount <= 0) {
        return;
    }
    const std::span<const int32_t> Data(Codewords.data(), static_cast<size_t>(DataCount));
    const std::span<int32_t> EC(Codewords.data() + DataCount, static_cast<size_t>(ECCount));
    if (FField.Size() == 256) {
        RemainderInQRField(FField, Data, EC);
    } else {
        RemainderInAnyField(FField, Data, EC);
    }
}

}  // namespace kavrel
