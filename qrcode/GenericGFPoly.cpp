/*
 * Adds, multiplies and divides polynomials by building a new coefficient array and handing it to
 * Create, which registers the polynomial with its field and trims it. Because of the trimming,
 * Degree and IsZero can rely on the array's size and first entry alone. DivMod is composed of the
 * other operations, so its intermediate results also stay in the field until that is destroyed. An
 * operation may return an existing polynomial, even an operand, instead of a new one.
 */
#include "qrcode/GenericGFPoly.h"

#include <cassert>
#include <memory>

namespace kavrel {

namespace {

TIntegerArray WithoutLeadingZeros(TGenericGF& Field, TIntegerArray Coefficients) {
    if (Coefficients.size() <= 1 || Coefficients[0] != 0) {
        return Coefficients;
    }
    size_t First = 1;
    while (First < Coefficients.size() && Coefficients[First] == 0) {
        ++First;
    }
    if (First == Coefficients.size()) {
        // All zeros shrink to the single coefficient 0, never to an empty array, which IsZero
        // could not read.
        return Field.ZeroPoly()->Coeffs();
    }
    return TIntegerArray(Coefficients.begin() + static_cast<std::ptrdiff_t>(First), Coefficients.end());
}

}  // namespace

TGenericGFPoly::TGenericGFPoly(TCreationKey, TGenericGF& Field) : FField(&Field) {}

const TGenericGFPoly* TGenericGFPoly::Create(TGenericGF& Field, TIntegerArray Coefficients) {
    assert(!Coefficients.empty());
    auto Poly = std::make_unique<TGenericGFPoly>(TCreationKey{}, Field);
    TGenericGFPoly& Created = *Poly;
    const TGenericGFPoly* Registered = Field.Register(std::move(Poly));
    // Created is still valid after the move, since only ownership passed to the field and the
    // object stayed in place.
    Created.FCoeffs = WithoutLeadingZeros(Field, std::move(Coefficients));
    return Registered;
}

const TGenericGFPoly* TGenericGFPoly::Plus(const TGenericGFPoly* Other) const {
    if (Other == nullptr || Other->FField != FField) {
        return nullptr;
    }
    if (IsZero()) {
        return Other;
    }
    if (Other->IsZero()) {
        return this;
    }
    const TIntegerArray* Shorter = &FCoeffs;
    const TIntegerArray* Longer = &Other->FCoeffs;
    if (Shorter->size() > Longer->size()) {
        std::swap(Shorter, Longer);
    }
    // The copy supplies the high terms that Shorter lacks; Offset lines up the constant terms. {1,
    // 0, 3} plus {5, 3} gives {1, 5, 0}.
    TIntegerArray Sum(*Longer);
    const size_t Offset = Longer->size() - Shorter->size();
    for (size_t i = 0; i < Shorter->size(); ++i) {
        Sum[Offset + i] = TGenericGF::Add((*Shorter)[i], (*Longer)[Offset + i]);
    }
    // Equal leading terms cancel to zero, and Create trims them away.
    return Create(*FField, std::move(Sum));
}

const TGenericGFPoly* TGenericGFPoly::Times(const TGenericGFPoly* Other) const {
    if (Other == nullptr || Other->FField != FField) {
        return nullptr;
    }
    if (IsZero() || Other->IsZero()) {
        return FField->ZeroPoly();
    }
    const TIntegerArray& A = FCoeffs;
    const TIntegerArray& B = Other->FCoeffs;
    TIntegerArray Product(A.size() + B.size() - 1, 0);
    for (size_t i = 0; i < A.size(); ++i) {
        for (size_t j = 0; j < B.size(); ++j) {
            Product[i + j] = TGenericGF::Add(Product[i + j], FField->Multiply(A[i], B[j]));
        }
    }
    return Create(*FField, std::move(Product));
}

const TGenericGFPoly* TGenericGFPoly::ShiftScale(int32_t Degree, int32_t Coefficient) const {
    if (Degree < 0) {
        return nullptr;
    }
    if (Coefficient == 0) {
        return FField->ZeroPoly();
    }
    // The untouched zeros at the end are the multiplication by x^Degree.
    TIntegerArray Scaled(FCoeffs.size() + static_cast<size_t>(Degree), 0);
    for (size_t i = 0; i < FCoeffs.size(); ++i) {
        Scaled[i] = FField->Multiply(FCoeffs[i], Coefficient);
    }
    return Create(*FField, std::move(Scaled));
}

void TGenericGFPoly::DivMod(const TGenericGFPoly* Divisor, TGenericGFPolyArray& Parts) const {
    Parts.clear();
    if (Divisor == nullptr || Divisor->FField != FField || Divisor->IsZero()) {
        return;
    }
    const TGenericGFPoly* Quotient = FField->ZeroPoly();
    const TGenericGFPoly* Remainder = this;
    const int32_t LeadInverse = FField->Inverse(Divisor->CoeffAt(Divisor->Degree()));
    // Each pass cancels the leading term, so the degree falls. The zero test is needed because the
    // zero polynomial has degree 0: with a constant divisor the loop would otherwise never end.
    while (Remainder->Degree() >= Divisor->Degree() && !Remainder->IsZero()) {
        const int32_t Difference = Remainder->Degree() - Divisor->Degree();
        const int32_t Scale = FField->Multiply(Remainder->CoeffAt(Remainder->Degree()), LeadInverse);
        const TGenericGFPoly* Term = Divisor->ShiftScale(Difference, Scale);
        Quotient = Quotient->Plus(FField->Monomial(Difference, Scale));
        // Adding is subtracting here. Dividing x^2 + 1 by x + 1 leaves x + 1 after the first pass
        // and 0 after the second, with quotient x + 1.
        Remainder = Remainder->Plus(Term);
    }
    Parts = {Quotient, Remainder};
}

}  // namespace kavrel
