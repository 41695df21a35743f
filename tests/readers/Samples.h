// Texts that fill a chosen QR version at level L, each with the bytes a
// reader must hand back, worked out from code points on our own so that a
// wrong byte in the encoder cannot hide behind the same wrong byte here.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "qrcode/Types.h"

namespace kavrel::readers {

enum class TTextKind {
    Numeric,       // digits, ceAuto: numeric mode
    Alphanumeric,  // the 45-character set, ceAuto: alphanumeric mode
    Latin1,        // printable Latin-1 with accents, ceAuto: one byte per character
    NonLatin,      // Cyrillic, Greek, CJK, Hangul and more, ceAuto: EF BB BF + UTF-8
    Astral,        // emoji and other supplementary characters beside BMP text and
                   // lone surrogates, ceAuto: EF BB BF + UTF-8
    RawBytes,      // every value 0..255 including NUL, forced ceISO88591
    Utf8NoBom,     // mixed text, forced ceUTF8
};

inline constexpr TTextKind AllKinds[] = {
    TTextKind::Numeric, TTextKind::Alphanumeric, TTextKind::Latin1,    TTextKind::NonLatin,
    TTextKind::Astral,  TTextKind::RawBytes,     TTextKind::Utf8NoBom,
};

std::string KindName(TTextKind Kind);

// Lets GoogleTest name a kind in its messages.
inline void PrintTo(TTextKind Kind, std::ostream* Out) { *Out << KindName(Kind); }

struct TSample {
    TTextKind Kind;
    int32_t Version;  // the version the text was sized for, 1..40
    std::u16string Text;
    TContentEncoding Encoding;
    std::vector<uint8_t> Expected;  // what the symbol must carry, byte for byte
};

// Data codewords of a version at level L, 19..2956.
int32_t DataCodewordsL(int32_t Version);

// The most units (digits, characters, or bytes with the byte-order mark
// counted) of Kind that Version holds at level L.
int32_t Capacity(TTextKind Kind, int32_t Version);

// A text of exactly Units units of Kind; Units must be at least the few that
// the kind needs to be recognised as such (one character, or the mark and one).
TSample MakeSample(TTextKind Kind, int32_t Version, int32_t Units, std::mt19937& Rng);

// The largest text of Kind that Version holds.
TSample FullestSample(TTextKind Kind, int32_t Version, std::mt19937& Rng);

// A text of Kind whose length is drawn from the lengths that land on Version
// and on no smaller one.
TSample SampleLandingOn(TTextKind Kind, int32_t Version, std::mt19937& Rng);

// The symbol's side in modules for a version: 17 + 4 × Version.
inline int32_t SideOf(int32_t Version) { return 17 + 4 * Version; }

// The grid with a light quiet zone of QuietZone modules on each side, each
// module Scale × Scale pixels, row-major: 0 for dark, 255 for light.
std::vector<uint8_t> RenderGrey(const T2DBooleanArray& Grid, int32_t QuietZone, int32_t Scale);

// Where two byte strings first differ, with a short hex window around it.
std::string DescribeDifference(const std::vector<uint8_t>& Expected, const std::vector<uint8_t>& Actual);

std::string Hex(const std::vector<uint8_t>& Bytes, size_t Limit = 48);

}  // namespace kavrel::readers
