// The mask choice on bit planes. Building and scoring eight whole byte matrices
// is most of an encoding's cost; here the symbol's rows and its columns are held
// as machine words, the function patterns and the data bits are placed once,
// and each candidate is the fixed modules plus the data under one mask pattern,
// scored by the same four penalty rules with word-wide operations.
//
// This is the form an encode runs (from TEncoder::ChooseMask). The straightforward
// form it must agree with, module for module and mask for mask, is every candidate
// built by TMatrixUtil::BuildSymbolMatrix and scored by the penalty rules
// (TEncoder::TotalPenalty); tests/MaskSearchTest.cpp compares the two over all 40
// versions, tests/EncoderTest.cpp the chosen mask.
#pragma once

#include <cstdint>

#include "qrcode/BitArray.h"
#include "qrcode/ByteMatrix.h"
#include "qrcode/ErrorCorrectionLevel.h"

namespace kavrel {

// Layout holds a symbol of side 21..177 with its function patterns, format and version
// information laid and every data cell empty; Bits is the interleaved codeword stream.
// Returns the mask 0..7 whose candidate has the lowest total penalty, the lower mask on
// ties, and leaves that candidate, complete, in Layout.
int32_t SearchMasks(const TBitArray& Bits, const TErrorCorrectionLevel& Level, TByteMatrix& Layout);

}  // namespace kavrel
