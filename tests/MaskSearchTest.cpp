// The encoder's fast paths against deliberately simple computations of the same
// thing: Reed-Solomon by schoolbook polynomial division over a carry-less
// multiply, and the mask choice by building every candidate byte by byte and
// scoring it with the penalty rules written out cell by cell. A seeded sweep
// over all 40 versions and the three modes; any differing module fails.
#include <gtest/gtest.h>

#include <random>

#include "TestSupport.h"
#include "qrcode/Encoder.h"
#include "qrcode/MaskUtil.h"
#include "qrcode/MatrixUtil.h"
#include "qrcode/ModeTables.h"
#include "qrcode/Version.h"

namespace kavrel {
namespace {

using Grid = std::vector<std::vector<int>>;  // [y][x]

// --- Reed-Solomon, the slow way ---

int GfMultiply(int A, int B) {
    // Multiplies as by hand in binary, but with XOR for addition, so nothing carries. A is doubled
    // at each step and added where B has a bit. For 0x80 times 2 the first step doubles A to
    // 0x100, which is reduced to 0x1D, and the second step adds that to the product.
    int Product = 0;
    for (; B != 0; B >>= 1) {
        if (B & 1) {
            Product ^= A;
        }
        A <<= 1;
        if (A & 0x100) {
            // Reduces by x^8 + x^4 + x^3 + x^2 + 1, the field polynomial of QR codes. Doing it
            // after every doubling keeps A within eight bits, provided it came in that way.
            A ^= 0x11D;
        }
    }
    return Product;
}

std::vector<int> Generator(int Degree) {
    // Coefficients stand with the highest power first. The polynomial is the product of (x + Root)
    // for Root = 1, 2, 4 and so on, Degree factors in all: Generator(2) goes from {1} to {1, 1} to
    // {1, 3, 2}.
    std::vector<int> G = {1};
    int Root = 1;
    for (int d = 0; d < Degree; ++d) {
        std::vector<int> Next(G.size() + 1, 0);
        for (size_t i = 0; i < G.size(); ++i) {
            // This is the term multiplied by x; the next line adds the same term multiplied by
            // Root. Both XOR into Next, because neighbouring terms meet in one coefficient.
            Next[i] ^= G[i];
            Next[i + 1] ^= GfMultiply(G[i], Root);
        }
        G = Next;
        Root = GfMultiply(Root, 2);
    }
    return G;
}

std::vector<int> Remainder(std::vector<int> Data, int Degree) {
    const std::vector<int> G = Generator(Degree);
    const size_t DataCount = Data.size();
    // The added zeros multiply the data by x^Degree and make the room in which the remainder is
    // left.
    Data.resize(DataCount + static_cast<size_t>(Degree), 0);
    for (size_t i = 0; i < DataCount; ++i) {
        // Copied before the inner loop: G[0] is 1, so the step j = 0 clears Data[i] itself, and
        // the later steps still need its old value.
        const int Factor = Data[i];
        for (size_t j = 0; j < G.size(); ++j) {
            Data[i + j] ^= GfMultiply(G[j], Factor);
        }
    }
    // The data places are all zero by now, and the last Degree places hold the remainder. For Data
    // {1} and Degree 2 that is {3, 2}.
    return std::vector<int>(Data.begin() + static_cast<std::ptrdiff_t>(DataCount), Data.end());
}

// --- penalty, cell by cell ---

int RunsAlong(const Grid& G, bool Rows) {
    const int W = static_cast<int>(G.size());
    int Penalty = 0;
    for (int Line = 0; Line < W; ++Line) {
        int Start = 0;
        // Runs one step beyond the line so that a run touching the edge is closed too. The test i
        // == W comes first in the condition, which keeps At from being called with an index
        // outside the grid.
        for (int i = 1; i <= W; ++i) {
            auto At = [&](int k) { return Rows ? G[Line][k] : G[k][Line]; };
            if (i == W || At(i) != At(Start)) {
                if (i - Start >= 5) {
                    // A run of 5 costs 3 and each further module 1, so a run of 7 costs 5.
                    Penalty += 3 + (i - Start - 5);
                }
                Start = i;
            }
        }
    }
    return Penalty;
}

int SimplePenalty(const Grid& G) {
    const int W = static_cast<int>(G.size());
    int Penalty = RunsAlong(G, true) + RunsAlong(G, false);
    int Dark = 0;
    const int Finder[7] = {1, 0, 1, 1, 1, 0, 1};
    for (int Y = 0; Y < W; ++Y) {
        for (int X = 0; X < W; ++X) {
            Dark += G[Y][X];
            // Each 2 × 2 block is counted at its upper left corner, so overlapping blocks all
            // count: a 3 × 3 area of one colour costs 4 × 3 = 12.
            if (X + 1 < W && Y + 1 < W && G[Y][X] == G[Y][X + 1] && G[Y][X] == G[Y + 1][X] &&
                G[Y][X] == G[Y + 1][X + 1]) {
                Penalty += 3;
            }
            for (const bool Row : {true, false}) {
                auto At = [&](int k) { return Row ? G[Y][k] : G[k][X]; };
                const int P = Row ? X : Y;
                // Match starts as the bounds check and then serves as the loop condition, so no
                // cell is read unless all seven fit.
                bool Match = P + 6 < W;
                for (int k = 0; Match && k < 7; ++k) {
                    Match = At(P + k) == Finder[k];
                }
                if (!Match) {
                    continue;
                }
                // The four light modules must lie inside the symbol: those after the pattern are P
                // + 7 to P + 10, those before it P - 4 to P - 1. The area beyond the edge doesn't
                // count as light.
                bool After = P + 10 < W;
                for (int k = 7; After && k <= 10; ++k) {
                    After = At(P + k) == 0;
                }
                bool Before = P >= 4;
                for (int k = 1; Before && k <= 4; ++k) {
                    Before = At(P - k) == 0;
                }
                // The conditional takes the whole of After || Before, so a pattern with light on
                // both sides still costs 40 once.
                Penalty += After || Before ? 40 : 0;
            }
        }
    }
    // Floating point keeps the share exact enough for the limits; exactly 25 or 75 per cent costs
    // nothing.
    const double Share = 100.0 * Dark / (W * W);
    Penalty += (Share < 25 || Share > 75) ? 1 : 0;
    return Penalty;
}

Grid GridOf(const TByteMatrix& Matrix) {
    Grid G(static_cast<size_t>(Matrix.Height()), std::vector<int>(static_cast<size_t>(Matrix.Width())));
    for (int Y = 0; Y < Matrix.Height(); ++Y) {
        for (int X = 0; X < Matrix.Width(); ++X) {
            // The grid is indexed row first, while GetCell takes the column first.
            G[Y][X] = Matrix.GetCell(X, Y);
        }
    }
    return G;
}

// --- texts that land on each version ---

int Cost(TDataMode Mode, int Characters) {
    // Bits for the characters alone, without mode and length fields. Three digits take 10 bits,
    // and one or two left over take 4 or 7, so ten digits cost 30 + 4 = 34. Alphanumeric pairs
    // take 11 bits and a single character 6.
    switch (Mode) {
        case dmNumeric: return 10 * (Characters / 3) + (Characters % 3 == 0 ? 0 : Characters % 3 == 1 ? 4 : 7);
        case dmAlphanumeric: return 11 * (Characters / 2) + 6 * (Characters % 2);
        default: return 8 * Characters;
    }
}

TErrorCorrectionLevel LevelL() {
    TErrorCorrectionLevel Level;
    // 1 is the code of level L in a symbol's format information.
    Level.SetFormatCode(1);
    return Level;
}

// The most characters of Mode that version Number holds at level L.
int Capacity(TDataMode Mode, int Number) {
    const auto Version = TVersion::ForNumber(Number);
    // The bits of the data codewords less 4 for the mode and less the length field, whose size
    // depends on the version. Version 1 has 19 data codewords, so digits get 152 - 4 - 10 = 138
    // bits: 41 digits need 137, and 42 would need 140.
    const int Bits = 8 * (Version->CodewordCount() - Version->LevelBlocks(LevelL()).ECTotal()) - 4 -
                     CountIndicatorLength(Mode, Number);
    int Characters = 0;
    while (Cost(Mode, Characters + 1) <= Bits) {
        ++Characters;
    }
    return Characters;
}

std::u16string RandomText(TDataMode Mode, int Length, std::mt19937& Random) {
    static const std::u16string Alphanumeric = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    std::u16string Text;
    for (int i = 0; i < Length; ++i) {
        const unsigned Draw = Random();
        switch (Mode) {
            case dmNumeric: Text += static_cast<char16_t>(u'0' + Draw % 10); break;
            case dmAlphanumeric: Text += Alphanumeric[Draw % Alphanumeric.size()]; break;
            default: Text += static_cast<char16_t>(Draw % 256); break;
        }
    }
    return Text;
}

TEST(MaskSearch, FastPathsEqualTheSimpleComputation) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 Random(20261220);
    const TErrorCorrectionLevel L = LevelL();
    const std::pair<TDataMode, TContentEncoding> Modes[] = {
        {dmNumeric, ceNumeric}, {dmAlphanumeric, ceAlphanumeric}, {dmByte, ceISO88591}};
    for (int Number = 1; Number <= 40; ++Number) {
        for (const auto& [Mode, Encoding] : Modes) {
            // One character more than the previous version holds is the shortest text that needs
            // this version. Version 1 has no predecessor and starts with the empty text.
            const int Low = Number == 1 ? 0 : Capacity(Mode, Number - 1) + 1;
            const int High = Capacity(Mode, Number);
            // Two lengths for each mode: one drawn from Low to High, and High itself, where the
            // version is as full as it gets.
            for (const int Length : {Low + static_cast<int>(Random() % (High - Low + 1)), High}) {
                const std::u16string Text = RandomText(Mode, Length, Random);
                TEncoder Encoder;
                TQRCode Record;
                Encoder.EncodeContent(Text, Encoding, L, Record);
                ASSERT_EQ(Record.VersionNumber(), Number) << Mode << " " << Length;
                const TByteMatrix& Symbol = *Record.Matrix();
                const int W = Symbol.Width();

                // Read the codeword stream back out of the symbol.
                TByteMatrix Layout(W, W);
                TMatrixUtil Builder;
                // Layout receives everything except data. The cells still empty afterwards are the
                // data cells, so format and version information must be laid before the walk, or
                // their modules would be read as codeword bits.
                TMatrixUtil::FillEmpty(Layout);
                Builder.LayFunctionPatterns(Number, Layout);
                Builder.LayFormatInfo(L, Record.MaskIndex(), Layout);
                Builder.LayVersionInfo(Number, Layout);
                TBitArray Stream;
                TMatrixUtil::WalkDataCells(W, [&](int X, int Y) {
                    if (Layout.GetCell(X, Y) == EmptyCellValue) {
                        // Comparing with != is an XOR that takes the mask off again: a dark module
                        // in a masked place was a 0 bit.
                        Stream.AddBit((Symbol.GetCell(X, Y) == 1) !=
                                      TMaskUtil::IsMaskedModule(Record.MaskIndex(), X, Y));
                    }
                });
                const auto Version = TVersion::ForNumber(Number);
                const int Total = Version->CodewordCount();
                const TECBlocks& Blocks = Version->LevelBlocks(L);
                const std::vector<int> Codewords = test::Codewords(Stream);
                // At least and not exactly, since some versions have a few data cells beyond the
                // last full codeword; version 2 has 7.
                ASSERT_GE(static_cast<int>(Codewords.size()), Total);

                // Each block's EC codewords, de-interleaved, against schoolbook division.
                const int BlockCount = Blocks.BlockTotal();
                const int DataCount = Total - Blocks.ECTotal();
                const int ShortData = DataCount / BlockCount;
                const int LongBlocks = DataCount % BlockCount;
                for (int b = 0; b < BlockCount; ++b) {
                    // The longer blocks come last and have one data codeword more. Version 10 has
                    // 274 data codewords in 4 blocks, so blocks 0 and 1 hold 68 and blocks 2 and 3
                    // hold 69.
                    const int Size = ShortData + (b >= BlockCount - LongBlocks ? 1 : 0);
                    std::vector<int> Data;
                    for (int k = 0; k < Size; ++k) {
                        // Codewords are interleaved: the first of every block, then the second of
                        // every block, and so on. The extra ones follow all the full rounds and
                        // exist only for the long blocks, hence the shorter offset: in version 10,
                        // block 2 finds its 69th at 68 × 4 + 2 - 2 = 272.
                        Data.push_back(
                            Codewords[k < ShortData ? k * BlockCount + b
                                                    : ShortData * BlockCount + b - (BlockCount - LongBlocks)]);
                    }
                    std::vector<int> EC;
                    for (int k = 0; k < Blocks.ECPerBlock(); ++k) {
                        // All blocks have equally many EC codewords, so plain interleaving from
                        // DataCount on is enough.
                        EC.push_back(Codewords[DataCount + k * BlockCount + b]);
                    }
                    ASSERT_EQ(EC, Remainder(Data, Blocks.ECPerBlock())) << "version " << Number << " block " << b;
                }

                // The mask: every candidate built byte by byte and scored cell by cell.
                TBitArray Final;
                for (int k = 0; k < Total; ++k) {
                    Final.AddBits(static_cast<uint32_t>(Codewords[k]), 8);
                }
                int BestMask = -1;
                int BestPenalty = 0;
                TByteMatrix Candidate(W, W);
                TByteMatrix Chosen(W, W);
                for (int Mask = 0; Mask < 8; ++Mask) {
                    TMatrixUtil CandidateBuilder;
                    CandidateBuilder.BuildSymbolMatrix(Final, L, Number, Mask, Candidate);
                    const int Penalty = SimplePenalty(GridOf(Candidate));
                    // The strict comparison leaves a tie with the lowest mask number, and the
                    // encoder has to settle ties the same way to pass.
                    if (BestMask < 0 || Penalty < BestPenalty) {
                        BestMask = Mask;
                        BestPenalty = Penalty;
                        // A copy is needed, as the next round builds its mask into Candidate.
                        Chosen = Candidate;
                    }
                }
                ASSERT_EQ(Record.MaskIndex(), BestMask) << "version " << Number << " mode " << Mode;
                ASSERT_EQ(test::Rows(Symbol), test::Rows(Chosen)) << "version " << Number << " mode " << Mode;
            }
        }
    }
}

}  // namespace
}  // namespace kavrel
