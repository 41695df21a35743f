// GF(256) arithmetic and polynomials over it.
#include "qrcode/GenericGF.h"

#include <gtest/gtest.h>

#include "qrcode/GenericGFPoly.h"

namespace kavrel {
namespace {

// Pins the arithmetic of GF(256) to worked values and then the polynomials built on it. Elements
// are integers from 0 to 255, addition is XOR, and products are reduced by 0x11D. Polynomials are
// reached through plain pointers that the tests never free, and several checks compare the
// pointers themselves, because a result may be an operand or the field's one zero polynomial.
TEST(GenericGF, PowersAndLogs) {
    const auto Field = TGenericGF::ForQRCode();
    // Powers of 2: doubling 128 gives 256, which XOR 0x11D is 29. The exponent 255 comes round to
    // 1 again.
    const std::pair<int32_t, int32_t> Powers[] = {{0, 1}, {1, 2}, {7, 128}, {8, 29}, {25, 3}, {254, 142}, {255, 1}};
    for (const auto& [I, Value] : Powers) {
        EXPECT_EQ(Field->Power(I), Value) << I;
    }
    const std::pair<int32_t, int32_t> Logs[] = {{1, 0}, {2, 1}, {29, 8}, {3, 25}, {255, 175}};
    for (const auto& [A, Log] : Logs) {
        EXPECT_EQ(Field->Log(A), Log) << A;
    }
}

TEST(GenericGF, MultiplyAndInverse) {
    const auto Field = TGenericGF::ForQRCode();
    EXPECT_EQ(Field->Multiply(2, 128), 29);
    // 7 XOR 14 is 9, the carry-free product of 3 and 7.
    EXPECT_EQ(Field->Multiply(3, 7), 9);
    EXPECT_EQ(Field->Multiply(255, 255), 226);
    EXPECT_EQ(Field->Inverse(1), 1);
    EXPECT_EQ(Field->Inverse(2), 142);
    // Zero has no inverse; the call answers 0, and the loop below leaves it out of the product
    // check.
    EXPECT_EQ(Field->Inverse(0), 0);
    for (int32_t A = 0; A < 256; ++A) {
        EXPECT_EQ(Field->Multiply(A, 0), 0);
        EXPECT_EQ(Field->Multiply(0, A), 0);
        EXPECT_EQ(TGenericGF::Add(A, A), 0);
        if (A != 0) {
            EXPECT_EQ(Field->Multiply(A, Field->Inverse(A)), 1) << A;
        }
    }
}

TEST(GenericGF, TablesAreBuiltOnlyWhenNeeded) {
    TGenericGF Field(0x11D, 256, 0);
    EXPECT_EQ(Field.FirstRoot(), 0);
    EXPECT_EQ(TGenericGF::Add(3, 5), 6);
    EXPECT_FALSE(Field.TablesBuilt());
    EXPECT_EQ(Field.PolyCount(), 0U);
    // The first product builds the tables, and the zero polynomial comes into being with them;
    // reading the first root and adding need neither.
    Field.Multiply(2, 3);
    EXPECT_TRUE(Field.TablesBuilt());
    EXPECT_EQ(Field.PolyCount(), 1U);  // the zero polynomial
}

TEST(GenericGF, Monomials) {
    const auto Field = TGenericGF::ForQRCode();
    EXPECT_EQ(Field->Monomial(-1, 5), nullptr);
    EXPECT_EQ(Field->Monomial(3, 0), Field->ZeroPoly());
    // Coefficients run from the highest power down, so 7x² is 7, 0, 0.
    EXPECT_EQ(Field->Monomial(2, 7)->Coeffs(), (TIntegerArray{7, 0, 0}));
}

class GenericGFPolyTest : public ::testing::Test {
protected:
    // Both operands of a sum must belong to the same field object, so the tests take their
    // polynomials from the fixture's field through this helper.
    const TGenericGFPoly* Poly(TIntegerArray Coefficients) {
        return TGenericGFPoly::Create(*Field, std::move(Coefficients));
    }

    std::unique_ptr<TGenericGF> Field = TGenericGF::ForQRCode();
};

TEST_F(GenericGFPolyTest, ConstructionTrimsLeadingZeros) {
    const auto* P = Poly({0, 0, 5, 1});
    EXPECT_EQ(P->Degree(), 1);
    EXPECT_EQ(P->Coeffs(), (TIntegerArray{5, 1}));
    // CoeffAt counts powers from the constant term, the opposite direction to the array: for 5x +
    // 1 the index 0 gives 1.
    EXPECT_EQ(P->CoeffAt(0), 1);
    EXPECT_EQ(P->CoeffAt(P->Degree()), 5);
    // One zero always remains, so the zero polynomial still has a coefficient to read.
    EXPECT_EQ(Poly({0, 0, 0})->Coeffs(), (TIntegerArray{0}));
    EXPECT_TRUE(Poly({0})->IsZero());
}

TEST_F(GenericGFPolyTest, Sums) {
    const auto* P = Poly({1, 2, 3});
    const auto* Zero = Field->ZeroPoly();
    EXPECT_EQ(P->Plus(P)->Coeffs(), (TIntegerArray{0}));
    EXPECT_EQ(P->Plus(Zero), P);
    EXPECT_EQ(Zero->Plus(P), P);
    // The shorter operand is lined up with the constant term, so only the 3 changes.
    EXPECT_EQ(P->Plus(Poly({7}))->Coeffs(), (TIntegerArray{1, 2, 3 ^ 7}));
    EXPECT_EQ(P->Plus(nullptr), nullptr);

    // Equal parameters are not enough: a second field object makes the sum null.
    TGenericGF Other(0x11D, 256, 0);
    EXPECT_EQ(P->Plus(TGenericGFPoly::Create(Other, {1})), nullptr);
}

TEST_F(GenericGFPolyTest, ProductsAndShifts) {
    const auto* P = Poly({1, 2});
    EXPECT_EQ(P->Times(Poly({1}))->Coeffs(), P->Coeffs());
    EXPECT_EQ(P->Times(Field->ZeroPoly()), Field->ZeroPoly());
    // (x + 2)(x + 3) has the middle coefficient 2 XOR 3 and the constant 2 * 3 = 6.
    EXPECT_EQ(P->Times(Poly({1, 3}))->Coeffs(), (TIntegerArray{1, 2 ^ 3, 6}));
    EXPECT_EQ(P->ShiftScale(2, 1)->Coeffs(), (TIntegerArray{1, 2, 0, 0}));
    EXPECT_EQ(P->ShiftScale(1, 0), Field->ZeroPoly());
    EXPECT_EQ(P->ShiftScale(-1, 1), nullptr);
}

TEST_F(GenericGFPolyTest, Division) {
    TGenericGFPolyArray Parts;
    // As 1 + 1 is 0 here, x² + 1 is the square of x + 1 and divides without remainder.
    Poly({1, 0, 1})->DivMod(Poly({1, 1}), Parts);
    ASSERT_EQ(Parts.size(), 2U);
    EXPECT_EQ(Parts[0]->Coeffs(), (TIntegerArray{1, 1}));
    EXPECT_TRUE(Parts[1]->IsZero());

    const auto* Low = Poly({5});
    // Parts still holds the previous result and must be replaced, not extended. A dividend of
    // lower degree comes back as the remainder itself.
    Low->DivMod(Poly({1, 1}), Parts);
    ASSERT_EQ(Parts.size(), 2U);
    EXPECT_TRUE(Parts[0]->IsZero());
    EXPECT_EQ(Parts[1], Low);

    // Dividing by zero leaves no parts, which tells it from a division with a zero quotient.
    Poly({1, 2, 3})->DivMod(Field->ZeroPoly(), Parts);
    EXPECT_TRUE(Parts.empty());
}

}  // namespace
}  // namespace kavrel
