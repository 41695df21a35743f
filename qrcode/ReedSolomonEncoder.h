// Systematic Reed-Solomon encoding over a GF(256) (ISO/IEC 18004, Annex A): the EC
// codewords of a block are the remainder of data × x^n divided by the generator of
// degree n.
//
// Which form an encode runs: ComputeEC, which builds the generator's coefficients
// and divides in a shift register, with tables of its own on the stack; it uses
// neither the field's tables nor the generators below. GeneratorOfDegree builds
// generators as polynomials over the field and keeps them per degree (they belong
// to the field): the straightforward form, for the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "qrcode/GenericGF.h"
#include "qrcode/GenericGFPoly.h"
#include "qrcode/Types.h"

namespace kavrel {

class TReedSolomonEncoder {
public:
    // Field must outlive the encoder. Holds the generator of degree 0, the constant 1.
    explicit TReedSolomonEncoder(TGenericGF& Field);

    // The generator (x - a^b)(x - a^(b+1))...(x - a^(b+Degree-1)), b the field's first root;
    // built from the largest one known, then kept. Degree >= 0. Not used by ComputeEC.
    const TGenericGFPoly* GeneratorOfDegree(int32_t Degree);
    // Codewords holds the data codewords (0..255, first the highest degree) followed by
    // ECCount places, which receive the EC codewords; does nothing unless both counts are positive.
    void ComputeEC(TIntegerArray& Codewords, int32_t ECCount);

private:
    TGenericGF& FField;
    std::vector<const TGenericGFPoly*> FGenerators;
};

}  // namespace kavrel
