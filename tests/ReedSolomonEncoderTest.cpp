/*
 * Checks the error-correction codewords from several sides: against known values, by evaluating
 * finished codewords at the generator's roots, and against plain polynomial division. ComputeEC
 * works in place, so callers append Count slots to the data and then read the result from the tail
 * of the same array. The encoder keeps the generators it has built and hands them out as pointers,
 * which the division check uses as its divisor.
 */
#include "qrcode/ReedSolomonEncoder.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace kavrel {
namespace {

using test::Hex;

class ReedSolomonEncoderTest : public ::testing::Test {
protected:
    // Field stands before Encoder because members are initialized in order of declaration:
    // swapped, Encoder would dereference a pointer not yet set.
    std::unique_ptr<TGenericGF> Field = TGenericGF::ForQRCode();
    TReedSolomonEncoder Encoder{*Field};

    // Data followed by Count EC codewords as the encoder writes them.
    TIntegerArray Encode(TIntegerArray Data, int32_t Count) {
        // Data is a copy, so the caller's array keeps its length; 16 data codewords and a Count of
        // 10 make 26 here.
        Data.resize(Data.size() + static_cast<size_t>(Count), 0);
        Encoder.ComputeEC(Data, Count);
        return TIntegerArray(Data.end() - Count, Data.end());
    }

    // A codeword is valid when it vanishes at every root of the generator: alpha^0 .. alpha^(n-1).
    bool HasZeroSyndromes(const TIntegerArray& Codeword, int32_t Count) {
        for (int32_t Root = 0; Root < Count; ++Root) {
            int32_t Value = 0;
            for (const int32_t C : Codeword) {
                // Horner's rule with the first codeword as the highest power; XOR is addition in
                // this field. For {1, 1} at root 0 the factor is 1, so Value goes 1, then 1 ^ 1 =
                // 0.
                Value = Field->Multiply(Value, Field->Power(Root)) ^ C;
            }
            if (Value != 0) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(ReedSolomonEncoderTest, GeneratorPolynomials) {
    // Generators for n EC codewords (ISO/IEC 18004, Annex A).
    const std::pair<int32_t, TIntegerArray> Cases[] = {
        {1, {1, 1}},
        {2, {1, 3, 2}},
        {3, {1, 7, 14, 8}},
        {4, {1, 15, 54, 120, 64}},
        {7, {1, 127, 122, 154, 164, 11, 68, 117}},
        {10, {1, 216, 194, 159, 111, 199, 94, 95, 113, 157, 193}},
    };
    for (const auto& [Degree, Coefficients] : Cases) {
        EXPECT_EQ(Encoder.GeneratorOfDegree(Degree)->Coeffs(), Coefficients) << Degree;
    }
    // A lower degree after a higher one is the kept entry.
    const auto* Seven = Encoder.GeneratorOfDegree(7);
    // Building up to degree 30 must neither move nor rebuild the entry for 7, as the pointers are
    // compared, not the coefficients.
    Encoder.GeneratorOfDegree(30);
    EXPECT_EQ(Encoder.GeneratorOfDegree(7), Seven);
    EXPECT_EQ(Encoder.GeneratorOfDegree(0)->Coeffs(), (TIntegerArray{1}));
}

TEST_F(ReedSolomonEncoderTest, WorkedExampleVersion1M) {
    EXPECT_EQ(Encode(Hex("10 20 0C 56 61 80 EC 11 EC 11 EC 11 EC 11 EC 11"), 10), Hex("A5 24 D4 C1 ED 36 C7 87 2C 55"));
}

TEST_F(ReedSolomonEncoderTest, ZerosAndLeadingZeros) {
    EXPECT_EQ(Encode({0, 0, 0, 0}, 5), (TIntegerArray{0, 0, 0, 0, 0}));
    const TIntegerArray Expected = {80, 156, 88, 42, 167, 51, 42};
    // Leading zeros add no terms to the data polynomial, so the remainder stays the same.
    EXPECT_EQ(Encode({0, 0, 1, 2, 3}, 7), Expected);
    EXPECT_EQ(Encode({1, 2, 3}, 7), Expected);
}

TEST_F(ReedSolomonEncoderTest, EveryBlockShapeGivesAValidCodeword) {
    // Block shapes of level L and H, with data that exercises every coefficient.
    for (const auto& [DataCount, ECCount] : {std::pair{19, 7}, {118, 30}, {9, 17}, {15, 30}, {1, 1}}) {
        TIntegerArray Codeword(static_cast<size_t>(DataCount + ECCount), 0);
        for (int32_t i = 0; i < DataCount; ++i) {
            // 73 is odd, so the values do not repeat within 256 codewords: 41, 114, 187 and so on.
            Codeword[i] = (i * 73 + 41) % 256;
        }
        Encoder.ComputeEC(Codeword, ECCount);
        EXPECT_TRUE(HasZeroSyndromes(Codeword, ECCount)) << DataCount << "+" << ECCount;
    }
}

// The remainder by the field's own polynomial arithmetic: generator, shift, DivMod.
TIntegerArray RemainderByPolynomials(TGenericGF& Field, TReedSolomonEncoder& Encoder, const TIntegerArray& Data,
                                     int32_t Count) {
    const TGenericGFPoly* Info = TGenericGFPoly::Create(Field, Data)->ShiftScale(Count, 1);
    TGenericGFPolyArray Parts;
    Info->DivMod(Encoder.GeneratorOfDegree(Count), Parts);
    TIntegerArray Remainder = Parts.at(1)->Coeffs();
    if (Parts[1]->IsZero()) {
        Remainder.clear();
    }
    // The polynomial drops leading zeros, but ComputeEC fills all Count places: two coefficients
    // for a Count of 4 get two zeros in front. The remainder's degree is below the generator's, so
    // the subtraction cannot wrap.
    Remainder.insert(Remainder.begin(), static_cast<size_t>(Count) - Remainder.size(), 0);
    return Remainder;
}

TEST(ReedSolomonEncoderFields, RegisterEqualsPolynomialDivision) {
    // The QR field, and GF(16) with x^4 + x + 1 and first root 1, which takes the generic path.
    struct Case {
        int32_t Polynomial;
        int32_t Size;
        int32_t FirstRoot;
    };
    for (const Case C : {Case{0x11D, 256, 0}, Case{0x13, 16, 1}}) {
        TGenericGF Field(C.Polynomial, C.Size, C.FirstRoot);
        TReedSolomonEncoder Encoder(Field);
        for (const int32_t Count : {1, 4, 7}) {
            TIntegerArray Codewords;
            for (int32_t i = 0; i < 9; ++i) {
                // The modulus keeps values inside the field: with Count 1 and size 16 they start
                // 1, 6, 11.
                Codewords.push_back((i * 37 + Count) % C.Size);
            }
            // Copied before the resize and ComputeEC, so the division sees the data alone.
            const TIntegerArray Data = Codewords;
            Codewords.resize(Codewords.size() + static_cast<size_t>(Count), 0);
            Encoder.ComputeEC(Codewords, Count);
            EXPECT_EQ(TIntegerArray(Codewords.end() - Count, Codewords.end()),
                      RemainderByPolynomials(Field, Encoder, Data, Count))
                << C.Size << "/" << Count;
        }
    }
}

TEST_F(ReedSolomonEncoderTest, CountsThatLeaveNoDataChangeNothing) {
    TIntegerArray Codewords = {1, 2, 3};
    Encoder.ComputeEC(Codewords, 0);
    EXPECT_EQ(Codewords, (TIntegerArray{1, 2, 3}));
    Encoder.ComputeEC(Codewords, 3);
    EXPECT_EQ(Codewords, (TIntegerArray{1, 2, 3}));
    // Here the data length would be 3 - 4 = -1, so the call has to return without touching the
    // array.
    Encoder.ComputeEC(Codewords, 4);
    EXPECT_EQ(Codewords, (TIntegerArray{1, 2, 3}));
}

}  // namespace
}  // namespace kavrel
