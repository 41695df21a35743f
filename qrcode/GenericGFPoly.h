// An immutable polynomial over a TGenericGF, coefficients highest degree first.
// Every polynomial belongs to its field, which frees it; results of operations
// are polynomials of the same field and are never freed by the caller.
//
// Which form an encode runs: none of this arithmetic. The only polynomial an
// encode makes is the Reed-Solomon encoder's generator of degree 0; the EC
// codewords come from a shift register (ReedSolomonEncoder.cpp). Plus, Times,
// ShiftScale and DivMod are the straightforward form of that division, which the
// tests hold the register against.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "qrcode/GenericGF.h"
#include "qrcode/Types.h"

namespace kavrel {

class TGenericGFPoly;
using TGenericGFPolyArray = std::vector<const TGenericGFPoly*>;

class TGenericGFPoly {
    // Only Create may make a polynomial, so that each one is registered with its field.
    struct TCreationKey {
        explicit TCreationKey() = default;
    };

public:
    TGenericGFPoly(TCreationKey, TGenericGF& Field);

    // A new polynomial over Field from at least one coefficient, leading zeros trimmed;
    // all zeros give the zero polynomial's coefficients. Owned by Field.
    static const TGenericGFPoly* Create(TGenericGF& Field, TIntegerArray Coefficients);

    const TIntegerArray& Coeffs() const { return FCoeffs; }
    int32_t Degree() const { return static_cast<int32_t>(FCoeffs.size()) - 1; }
    bool IsZero() const { return FCoeffs[0] == 0; }
    // The coefficient of x^Degree, for Degree = 0..Degree().
    int32_t CoeffAt(int32_t Degree) const {
        assert(Degree >= 0 && Degree <= this->Degree());
        return FCoeffs[FCoeffs.size() - 1 - static_cast<size_t>(Degree)];
    }
    TGenericGF* Field() const { return FField; }

    // The sum (also the difference); nullptr when Other is absent or over another field.
    const TGenericGFPoly* Plus(const TGenericGFPoly* Other) const;
    // The product; nullptr when Other is over another field.
    const TGenericGFPoly* Times(const TGenericGFPoly* Other) const;
    // The product with Coefficient × x^Degree; nullptr for a negative degree.
    const TGenericGFPoly* ShiftScale(int32_t Degree, int32_t Coefficient) const;
    // Long division: Parts becomes {quotient, remainder}, or stays empty when Divisor is
    // zero or over another field.
    void DivMod(const TGenericGFPoly* Divisor, TGenericGFPolyArray& Parts) const;

private:
    TGenericGF* FField;
    TIntegerArray FCoeffs;
};

}  // namespace kavrel
