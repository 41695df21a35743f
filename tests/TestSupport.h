// Small helpers shared by the encoder's tests: readable fixtures in, values out.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "qrcode/BitArray.h"
#include "qrcode/ByteMatrix.h"

namespace kavrel::test {

// "10 28 0C" -> {0x10, 0x28, 0x0C}
inline std::vector<int32_t> Hex(const std::string& Text) {
    std::istringstream In(Text);
    std::vector<int32_t> Values;
    std::string Word;
    while (In >> Word) {
        Values.push_back(static_cast<int32_t>(std::stoul(Word, nullptr, 16)));
    }
    return Values;
}

inline std::vector<uint8_t> HexBytes(const std::string& Text) {
    const std::vector<int32_t> Values = Hex(Text);
    return std::vector<uint8_t>(Values.begin(), Values.end());
}

// The bits of an array as a string of '0' and '1'.
inline std::string BitString(const TBitArray& Bits) {
    std::string Text;
    for (int32_t i = 0; i < Bits.Size(); ++i) {
        Text += Bits.BitAt(i) ? '1' : '0';
    }
    return Text;
}

// The array's bits cut into codewords.
inline std::vector<int32_t> Codewords(const TBitArray& Bits) {
    std::vector<int32_t> Values;
    for (int32_t i = 0; i + 8 <= Bits.Size(); i += 8) {
        int32_t Value = 0;
        for (int32_t k = 0; k < 8; ++k) {
            Value = Value * 2 + (Bits.BitAt(i + k) ? 1 : 0);
        }
        Values.push_back(Value);
    }
    return Values;
}

// Row y of a matrix as '0'/'1' ('.' for an empty cell).
inline std::string RowString(const TByteMatrix& Matrix, int32_t Y) {
    std::string Text;
    for (int32_t X = 0; X < Matrix.Width(); ++X) {
        const int32_t Cell = Matrix.GetCell(X, Y);
        Text += Cell == -1 ? '.' : static_cast<char>('0' + Cell);
    }
    return Text;
}

inline std::vector<std::string> Rows(const TByteMatrix& Matrix) {
    std::vector<std::string> Lines;
    for (int32_t Y = 0; Y < Matrix.Height(); ++Y) {
        Lines.push_back(RowString(Matrix, Y));
    }
    return Lines;
}

}  // namespace kavrel::test
