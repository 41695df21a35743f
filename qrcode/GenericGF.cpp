/*
 * Turns multiplication and inversion in the field into additions and subtractions of exponents,
 * looked up in a power table and a log table. Each lookup calls EnsureTables first, so the first
 * use writes to the field and none of these methods is const. Polynomials enter through Register
 * and live as long as the field, which must outlast every pointer it hands out.
 */
#include "qrcode/GenericGF.h"

#include <cassert>

#include "qrcode/GenericGFPoly.h"

namespace kavrel {

TGenericGF::TGenericGF(int32_t Polynomial, int32_t Size, int32_t FirstRoot)
    : FSize(Size), FPolynomial(Polynomial), FFirstRoot(FirstRoot) {}

// Defined here because destroying FPolys needs the complete TGenericGFPoly, which the header only
// declares.
TGenericGF::~TGenericGF() = default;

std::unique_ptr<TGenericGF> TGenericGF::ForQRCode() { return std::make_unique<TGenericGF>(0x11D, 256, 0); }

void TGenericGF::EnsureTables() {
    if (!FTablesBuilt) {
        BuildTables();
    }
}

void TGenericGF::BuildTables() {
    FAlphaPowers.assign(static_cast<size_t>(FSize), 0);
    FAlphaLogs.assign(static_cast<size_t>(FSize), 0);
    ComputePowers(FPolynomial, FSize, FAlphaPowers);
    // alpha^(Size-1) is 1 again; leaving it out keeps the log of 1 at 0.
    for (int32_t i = 0; i < FSize - 1; ++i) {
        FAlphaLogs[FAlphaPowers[i]] = i;
    }
    FTablesBuilt = true;
    // A single coefficient skips the trimming, so this Create never asks for the zero polynomial
    // still being made.
    FZeroPoly = TGenericGFPoly::Create(*this, TIntegerArray{0});
}

void TGenericGF::ComputePowers(int32_t Polynomial, int32_t Size, std::span<int32_t> Powers) {
    int32_t X = 1;
    for (int32_t i = 0; i < Size; ++i) {
        Powers[i] = X;
        X <<= 1;
        if (X >= Size) {
            // Doubling 128 gives 256, reduced to 256 ^ 285 = 29.
            X = (X ^ Polynomial) & (Size - 1);
        }
    }
}

const TGenericGFPoly* TGenericGF::Register(std::unique_ptr<TGenericGFPoly> Poly) {
    FPolys.push_back(std::move(Poly));
    return FPolys.back().get();
}

int32_t TGenericGF::Power(int32_t I) {
    assert(I >= 0 && I < FSize);
    EnsureTables();
    return FAlphaPowers[I];
}

int32_t TGenericGF::Log(int32_t A) {
    EnsureTables();
    return FAlphaLogs[A];
}

int32_t TGenericGF::Multiply(int32_t A, int32_t B) {
    EnsureTables();
    if (A == 0 || B == 0) {
        return 0;
    }
    // Exponents repeat after Size - 1 steps: 128 × 2 adds logs 7 + 1 and reads alpha^8 = 29.
    return FAlphaPowers[(FAlphaLogs[A] + FAlphaLogs[B]) % (FSize - 1)];
}

int32_t TGenericGF::Inverse(int32_t A) {
    EnsureTables();
    if (A == 0) {
        return 0;
    }
    // For A = 1 the index is Size - 1, the table's last entry, which is 1 again.
    return FAlphaPowers[FSize - 1 - FAlphaLogs[A]];
}

const TGenericGFPoly* TGenericGF::Monomial(int32_t Degree, int32_t Coefficient) {
    EnsureTables();
    if (Degree < 0) {
        return nullptr;
    }
    if (Coefficient == 0) {
        return FZeroPoly;
    }
    TIntegerArray Coefficients(static_cast<size_t>(Degree) + 1, 0);
    Coefficients[0] = Coefficient;
    return TGenericGFPoly::Create(*this, std::move(Coefficients));
}

const TGenericGFPoly* TGenericGF::ZeroPoly() {
    EnsureTables();
    return FZeroPoly;
}

}  // namespace kavrel
