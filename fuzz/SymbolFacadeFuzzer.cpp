// Arbitrary UTF-16 text, any option byte and any quiet zone through the facade.
// Besides the sanitizers, each result is held against a deliberately simple
// second count of the bits the text needs: a text that fits version 40 must
// give a symbol, one that does not must give the empty grid, and one that
// fits version 1 must give a version 1 symbol.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "qrcode/QRCodeSymbol.h"

namespace {

using kavrel::TContentEncoding;
using kavrel::TQRCodeSymbol;

constexpr int64_t kVersion1DataBits = 19 * 8;    // data codewords of version 1-L
constexpr int64_t kVersion40DataBits = 2956 * 8;  // data codewords of version 40-L
constexpr int64_t kModeIndicatorBits = 4;
constexpr int32_t kDefaultQuietZone = 4;
constexpr int32_t kLargestQuietZone = 100;
constexpr int32_t kLargestRepeat = 16;  // lets short inputs reach texts beyond version 40

void Require(bool Condition, const char* What) {
    if (!Condition) {
        std::fprintf(stderr, "facade check failed: %s\n", What);
        std::abort();
    }
}

bool IsDigit(char16_t C) { return C >= u'0' && C <= u'9'; }

bool IsAlphanumeric(char16_t C) {
    constexpr std::u16string_view kTable = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    return kTable.find(C) != std::u16string_view::npos;
}

bool IsHighSurrogate(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLowSurrogate(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

// Lone surrogates carry no bytes; a proper pair is one four-byte code point.
int64_t Utf8Length(const std::u16string& Text) {
    int64_t Length = 0;
    for (size_t I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I];
        if (C < 0x80) {
            Length += 1;
        } else if (C < 0x800) {
            Length += 2;
        } else if (IsHighSurrogate(C) && I + 1 < Text.size() && IsLowSurrogate(Text[I + 1])) {
            Length += 4;
            ++I;
        } else if (!IsHighSurrogate(C) && !IsLowSurrogate(C)) {
            Length += 3;
        }
    }
    return Length;
}

template <typename Predicate>
bool AllOf(const std::u16string& Text, Predicate Keep) {
    for (const char16_t C : Text) {
        if (!Keep(C)) return false;
    }
    return !Text.empty();
}

template <typename Predicate>
int64_t CountOf(const std::u16string& Text, Predicate Keep) {
    int64_t Count = 0;
    for (const char16_t C : Text) Count += Keep(C) ? 1 : 0;
    return Count;
}

TContentEncoding ResolveAuto(const std::u16string& Text) {
    if (AllOf(Text, IsDigit)) return kavrel::ceNumeric;
    if (AllOf(Text, IsAlphanumeric)) return kavrel::ceAlphanumeric;
    if (AllOf(Text, [](char16_t C) { return C <= 0xFF; })) return kavrel::ceISO88591;
    return kavrel::ceUTF8BOM;
}

// Bits of one segment without the mode indicator, and the count indicator
// lengths at versions 1 and 40.
struct TDemand {
    int64_t DataBits;
    int64_t CountBitsAtVersion1;
    int64_t CountBitsAtVersion40;
};

TDemand DemandOf(const std::u16string& Text, TContentEncoding Encoding) {
    if (Encoding == kavrel::ceAuto) Encoding = ResolveAuto(Text);
    if (Encoding == kavrel::ceNumeric) {
        const int64_t Digits = CountOf(Text, IsDigit);
        constexpr int64_t kTailBits[] = {0, 4, 7};
        return {10 * (Digits / 3) + kTailBits[Digits % 3], 10, 14};
    }
    if (Encoding == kavrel::ceAlphanumeric) {
        const int64_t Characters = CountOf(Text, IsAlphanumeric);
        return {11 * (Characters / 2) + 6 * (Characters % 2), 9, 13};
    }
    int64_t Bytes = 0;
    if (Encoding == kavrel::ceISO88591) Bytes = CountOf(Text, [](char16_t C) { return C <= 0xFF; });
    if (Encoding == kavrel::ceUTF8BOM) Bytes = 3 + Utf8Length(Text);
    if (Encoding == kavrel::ceUTF8) Bytes = Utf8Length(Text);
    return {8 * Bytes, 8, 16};
}

bool IsSymbolSide(int32_t N) { return N >= 21 && N <= 177 && (N - 17) % 4 == 0; }

// The corners of the three finder patterns and the module that is always dark.
void CheckFixedModules(const TQRCodeSymbol& Symbol, int32_t Q, int32_t N) {
    Require(Symbol.IsDark(Q, Q), "top-left finder corner is dark");
    Require(Symbol.IsDark(Q, Q + N - 1), "top-right finder corner is dark");
    Require(Symbol.IsDark(Q + N - 1, Q), "bottom-left finder corner is dark");
    Require(!Symbol.IsDark(Q + 7, Q + 7), "separator beside the top-left finder is light");
    Require(Symbol.IsDark(Q + N - 8, Q + 8), "dark module beside the bottom-left finder");
}

void CheckQuietZone(const TQRCodeSymbol& Symbol, int32_t Q) {
    const int32_t Side = Symbol.RowCount();
    for (int32_t Ring = 0; Ring < Q; ++Ring) {
        for (int32_t I = 0; I < Side; ++I) {
            Require(!Symbol.IsDark(Ring, I) && !Symbol.IsDark(Side - 1 - Ring, I) &&
                        !Symbol.IsDark(I, Ring) && !Symbol.IsDark(I, Side - 1 - Ring),
                    "quiet zone is light");
        }
    }
}

void CheckProbe(const TQRCodeSymbol& Symbol, int32_t Q, int32_t N, int32_t Row, int32_t Column) {
    const auto Inside = [Q, N](int32_t Index) {
        return static_cast<int64_t>(Index) >= Q && static_cast<int64_t>(Index) < static_cast<int64_t>(Q) + N;
    };
    if (!Inside(Row) || !Inside(Column)) Require(!Symbol.IsDark(Row, Column), "outside the symbol is light");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzedDataProvider Input(Data, Size);
    const auto Encoding = static_cast<TContentEncoding>(Input.ConsumeIntegral<uint8_t>());
    const int32_t QuietZone = Input.ConsumeIntegral<int8_t>();
    const int32_t Repeat = Input.ConsumeIntegralInRange<int32_t>(1, kLargestRepeat);
    const int32_t ProbeRow = Input.ConsumeIntegral<int32_t>();
    const int32_t ProbeColumn = Input.ConsumeIntegral<int32_t>();
    const std::string Bytes = Input.ConsumeRemainingBytesAsString();

    std::u16string Unit;
    for (size_t I = 0; I + 1 < Bytes.size(); I += 2) {
        Unit.push_back(static_cast<char16_t>(static_cast<uint8_t>(Bytes[I]) |
                                             static_cast<uint8_t>(Bytes[I + 1]) << 8));
    }
    std::u16string Text;
    for (int32_t I = 0; I < Repeat; ++I) Text += Unit;

    TQRCodeSymbol Symbol;
    Symbol.SetContentEncoding(Encoding);
    Symbol.SetQuietZoneSize(QuietZone);
    Symbol.SetText(Text);

    const bool QuietZoneAccepted = QuietZone >= 0 && QuietZone <= kLargestQuietZone;
    const int32_t Q = QuietZoneAccepted ? QuietZone : kDefaultQuietZone;
    Require(Symbol.QuietZoneSize() == Q, "quiet zone outside 0..100 is ignored");
    Require(Symbol.ContentEncoding() == Encoding, "option is stored as given");
    Require(Symbol.Text() == Text, "text is stored as given");
    Require(Symbol.RowCount() == Symbol.ColumnCount(), "picture is square");
    // Writes equal to the defaults encode nothing, so no grid was ever made.
    if (Encoding == kavrel::ceAuto && Q == kDefaultQuietZone && Text.empty()) {
        Require(Symbol.RowCount() == 0, "a facade that never encoded has no rows");
        return 0;
    }

    const int32_t N = Symbol.RowCount() - 2 * Q;
    const TDemand Demand = DemandOf(Text, Encoding);
    const bool FitsVersion40 = kModeIndicatorBits + Demand.CountBitsAtVersion40 + Demand.DataBits <= kVersion40DataBits;
    const bool FitsVersion1 = kModeIndicatorBits + Demand.CountBitsAtVersion1 + Demand.DataBits <= kVersion1DataBits;
    if (FitsVersion40) {
        Require(IsSymbolSide(N), "a text that fits version 40 gives a symbol");
        CheckFixedModules(Symbol, Q, N);
    } else {
        Require(N == 0, "a text beyond version 40 gives the empty grid");
    }
    if (FitsVersion1) Require(N == 21, "a text that fits version 1 gives version 1");
    CheckQuietZone(Symbol, Q);
    CheckProbe(Symbol, Q, N, ProbeRow, ProbeColumn);
    return 0;
}
