// Turns one text into one QR Code symbol: mode choice and segment bits, version
// choice, terminator and padding, Reed-Solomon blocks and interleaving, and the
// choice of the data mask by penalty.
//
// Which form an encode runs: EncodeContent, the segment and fill-up steps,
// InterleaveBlocks and ChooseMask, which hands the data to the mask search on bit
// planes (MaskSearch.h). TotalPenalty, the sum of the four rules on a byte matrix,
// is the straightforward form the search's scores are checked against; no encode
// calls it.
#pragma once

#include <cstdint>
#include <string>

#include "qrcode/BitArray.h"
#include "qrcode/ByteMatrix.h"
#include "qrcode/ErrorCorrectionLevel.h"
#include "qrcode/QRCode.h"
#include "qrcode/Types.h"

namespace kavrel {

class TEncoder {
public:
    TEncoder() = default;

    // Encodes Content (UTF-16 code units) at Level into QRCode: mode, level, version, mask
    // and matrix. When no version holds the data, returns leaving QRCode without a matrix.
    void EncodeContent(const std::u16string& Content, TContentEncoding Encoding, const TErrorCorrectionLevel& Level,
                       TQRCode& QRCode);

    // --- segment (text to data bits) ---

    // The mode for Content; ceAuto in Encoding is resolved to ceISO88591 or ceUTF8BOM
    // when byte mode is chosen.
    static TDataMode SelectMode(const std::u16string& Content, TContentEncoding& Encoding);
    // Content without the characters that Mode and Encoding cannot carry.
    static std::u16string FilterText(const std::u16string& Content, TDataMode Mode, TContentEncoding Encoding);
    // The alphanumeric value 0..44 of a code unit, -1 when it has none.
    static int32_t AlphanumericCode(int32_t CodeUnit);
    // Appends the data bits of the filtered Content in Mode.
    void AddContentBits(const std::u16string& Content, TDataMode Mode, TBitArray& Bits, TContentEncoding Encoding);
    static void AddNumericBits(const std::u16string& Content, TBitArray& Bits);
    void AddAlphanumericBits(const std::u16string& Content, TBitArray& Bits);
    static void AddByteBits(const std::u16string& Content, TBitArray& Bits, TContentEncoding Encoding);
    // The number of bytes AddByteBits appends for Content.
    static int64_t ByteSegmentLength(const std::u16string& Content, TContentEncoding Encoding);
    // The bytes a reader returns for the filtered Content in Mode: AddByteBits's bytes in
    // byte mode, the characters themselves (ASCII) in numeric and alphanumeric mode.
    static std::string SegmentBytes(const std::u16string& Content, TDataMode Mode, TContentEncoding Encoding);
    // What EncodeContent puts in the symbol for Content: the mode SelectMode picks, the
    // encoding it settles on, and the bytes of the filtered text a reader returns.
    struct TCarried {
        TDataMode Mode = dmTerminator;
        TContentEncoding Encoding = ceAuto;
        std::string Bytes;
    };
    static TCarried Carried(const std::u16string& Content, TContentEncoding Encoding);
    static void AddModeIndicator(TDataMode Mode, TBitArray& Bits);
    // Appends Count in the count indicator length of Mode at VersionNumber; writes nothing
    // when Count does not fit that length.
    void AddCharacterCount(int32_t Count, int32_t VersionNumber, TDataMode Mode, TBitArray& Bits);

    // --- fill-up ---

    // Terminator, zero bits to a codeword boundary and pad codewords up to NumDataBytes.
    void TerminateAndPad(int32_t NumDataBytes, TBitArray& Bits);

    // --- blocks ---

    // Data and EC codewords of block BlockIndex; false (nothing delivered) for an index out
    // of range or an inconsistent layout.
    bool BlockSizes(int32_t TotalCodewords, int32_t DataCodewords, int32_t BlockCount, int32_t BlockIndex,
                    int32_t& NumDataBytesInBlock, int32_t& NumECBytesInBlock);
    // The ECCount Reed-Solomon codewords of one block.
    static TByteArray ComputeECBytes(const TByteArray& DataBytes, int32_t ECCount);
    // Appends the interleaved data and EC codewords of all blocks of Bits to Result.
    void InterleaveBlocks(const TBitArray& Bits, int32_t TotalCodewords, int32_t DataCodewords, int32_t BlockCount,
                          TBitArray& Result);

    // --- mask ---

    // The mask 0..7 whose symbol scores the lowest penalty, the lower mask on ties.
    // Matrix, of the symbol's size, is overwritten and left holding the chosen symbol.
    int32_t ChooseMask(const TBitArray& Bits, const TErrorCorrectionLevel& Level, int32_t VersionNumber,
                       TByteMatrix& Matrix);
    // The sum of the four penalty rules over a fully built matrix; the reference for the
    // mask search's scores, not called by an encode.
    static int32_t TotalPenalty(const TByteMatrix& Matrix);

    // Whether an internal consistency check has failed; it cannot for any text once a version is chosen.
    bool Failed() const { return FFailed; }

private:
    // Whether FilterText keeps C.
    static bool KeepsCharacter(char16_t C, TDataMode Mode, TContentEncoding Encoding);
    // Content itself when FilterText would keep all of it, else its filtered copy, made in Filtered.
    static const std::u16string& KeptText(const std::u16string& Content, TDataMode Mode, TContentEncoding Encoding,
                                          std::u16string& Filtered);

    bool FFailed = false;
};

}  // namespace kavrel
