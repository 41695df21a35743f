#include "bench/Workloads.h"

#include <cstdint>
#include <string_view>

namespace kavrel::bench {
namespace {

// A fixed-seed linear congruential generator: the same texts on every machine
// and every run, so instruction counts stay comparable between runs.
class TTextGenerator {
public:
    explicit TTextGenerator(uint32_t Seed) : FState(Seed) {}

    std::string Draw(std::string_view Alphabet, size_t Length) {
        std::string Result;
        Result.reserve(Length);
        for (size_t i = 0; i < Length; ++i) {
            Result.push_back(Alphabet[Next() % Alphabet.size()]);
        }
        return Result;
    }

private:
    uint32_t Next() {
        FState = FState * 1664525u + 1013904223u;
        return FState >> 8;
    }

    uint32_t FState;
};

// Printable Latin-1: ASCII 0x20..0x7E and 0xA0..0xFF.
std::string LatinOneAlphabet() {
    std::string Alphabet;
    for (int c = 0x20; c <= 0x7E; ++c) Alphabet.push_back(static_cast<char>(c));
    for (int c = 0xA0; c <= 0xFF; ++c) Alphabet.push_back(static_cast<char>(c));
    return Alphabet;
}

// Letters, space and punctuation of the alphanumeric set, but no digits: a
// run of digits would let libqrencode's own segmentation switch to numeric
// mode for it, and the symbols would no longer be comparable.
constexpr std::string_view AlphanumericNoDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

std::u16string ToCodeUnits(const std::string& Bytes) {
    std::u16string Text;
    Text.reserve(Bytes.size());
    for (const char c : Bytes) Text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return Text;
}

TWorkload Make(std::string Name, std::string Label, TWorkloadMode Mode, int Version, std::string Bytes) {
    std::vector<uint8_t> Data(Bytes.begin(), Bytes.end());
    std::u16string Text = ToCodeUnits(Bytes);
    return {std::move(Name), std::move(Label), Mode, Version, std::move(Bytes), std::move(Data), std::move(Text)};
}

}  // namespace

std::vector<TWorkload> MakeWorkloads() {
    const std::string Latin1 = LatinOneAlphabet();
    // 60 bytes: too long for version 3 (53 bytes at level L), fits version 4.
    const std::string Url = "https://www.example.org/products/qr-code/search?q=kavrel&p=1";
    std::vector<TWorkload> Workloads;
    Workloads.push_back(Make("num-1", "\"1\"", TWorkloadMode::Numeric, 1, "1"));
    Workloads.push_back(Make("alnum-11", "\"HELLO WORLD\"", TWorkloadMode::Alphanumeric, 1, "HELLO WORLD"));
    Workloads.push_back(Make("url-60", "URL, 60 bytes", TWorkloadMode::Byte, 4, Url));
    Workloads.push_back(
        Make("latin1-500", "500 Latin-1 bytes", TWorkloadMode::Byte, 15, TTextGenerator(500).Draw(Latin1, 500)));
    Workloads.push_back(
        Make("bytes-1200", "1200 bytes", TWorkloadMode::Byte, 25, TTextGenerator(1200).Draw(Latin1, 1200)));
    Workloads.push_back(
        Make("bytes-2953", "2953 bytes", TWorkloadMode::Byte, 40, TTextGenerator(2953).Draw(Latin1, 2953)));
    Workloads.push_back(
        Make("digits-7089", "7089 digits", TWorkloadMode::Numeric, 40, TTextGenerator(7089).Draw("0123456789", 7089)));
    Workloads.push_back(Make("alnum-4296", "4296 alphanumeric", TWorkloadMode::Alphanumeric, 40,
                             TTextGenerator(4296).Draw(AlphanumericNoDigits, 4296)));
    return Workloads;
}

}  // namespace kavrel::bench
