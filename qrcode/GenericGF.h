// The finite field GF(2^8) of QR Code error correction: elements 0..255,
// addition by exclusive or, multiplication through power and log tables built
// on first use. The field owns every polynomial made over it.
//
// Which form an encode runs: each block's encode makes a field and reads only its
// constants (Polynomial, Size, FirstRoot); the Reed-Solomon encoder computes its
// own tables with ComputePowers, on the stack. The field's tables, Multiply,
// Inverse and Monomial serve the polynomial arithmetic (GenericGFPoly.h), the
// straightforward form of the division that the tests check the encoder against;
// on an encode the tables are never built.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "qrcode/Types.h"

namespace kavrel {

class TGenericGFPoly;

class TGenericGF {
public:
    // Stores the reducing polynomial (bit k = coefficient of x^k), the element count and
    // the exponent of the generator polynomial's first root; builds no tables yet.
    TGenericGF(int32_t Polynomial, int32_t Size, int32_t FirstRoot);
    ~TGenericGF();
    TGenericGF(const TGenericGF&) = delete;
    TGenericGF& operator=(const TGenericGF&) = delete;

    // A new QR Code field: x^8 + x^4 + x^3 + x^2 + 1 (285), 256 elements, first root 0.
    static std::unique_ptr<TGenericGF> ForQRCode();
    // a + b, which is also a - b.
    static int32_t Add(int32_t A, int32_t B) { return A ^ B; }

    // alpha^I for I = 0..Size-1, alpha = 2.
    int32_t Power(int32_t I);
    // alpha^0 .. alpha^(Size - 1) of the field with reducing polynomial Polynomial, into
    // Powers (Size entries): the power table, for callers that keep their own copy.
    static void ComputePowers(int32_t Polynomial, int32_t Size, std::span<int32_t> Powers);
    // The exponent I with alpha^I = A, for A = 1..Size-1 (the log of 1 is 0).
    int32_t Log(int32_t A);
    int32_t Multiply(int32_t A, int32_t B);
    // The multiplicative inverse; 0 for 0.
    int32_t Inverse(int32_t A);
    // Coefficient × x^Degree, owned by the field; nullptr for a negative degree,
    // the zero polynomial for a zero coefficient.
    const TGenericGFPoly* Monomial(int32_t Degree, int32_t Coefficient);
    // The polynomial 0, owned by the field.
    const TGenericGFPoly* ZeroPoly();
    int32_t FirstRoot() const { return FFirstRoot; }
    int32_t Polynomial() const { return FPolynomial; }
    int32_t Size() const { return FSize; }
    // Builds the tables and the zero polynomial unless already built.
    void EnsureTables();
    bool TablesBuilt() const { return FTablesBuilt; }
    // Polynomials made over this field so far, the zero polynomial included.
    size_t PolyCount() const { return FPolys.size(); }

private:
    friend class TGenericGFPoly;
    // Takes ownership of a polynomial being created over this field.
    const TGenericGFPoly* Register(std::unique_ptr<TGenericGFPoly> Poly);
    void BuildTables();

    TIntegerArray FAlphaPowers;
    TIntegerArray FAlphaLogs;
    const TGenericGFPoly* FZeroPoly = nullptr;
    int32_t FSize;
    int32_t FPolynomial;
    int32_t FFirstRoot;
    bool FTablesBuilt = false;
    std::vector<std::unique_ptr<TGenericGFPoly>> FPolys;
};

}  // namespace kavrel
