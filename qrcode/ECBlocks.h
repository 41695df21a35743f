// The error-correction block layout of one version at one level: one or two
// groups, every block with the same number of EC codewords; with two groups the
// second group's blocks carry one data codeword more.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "qrcode/ECB.h"

namespace kavrel {

using TECBArray = std::vector<std::unique_ptr<TECB>>;

class TECBlocks {
public:
    TECBlocks(int32_t ECPerBlock, std::unique_ptr<TECB> Group);
    TECBlocks(int32_t ECPerBlock, std::unique_ptr<TECB> FirstGroup, std::unique_ptr<TECB> SecondGroup);

    int32_t ECPerBlock() const { return FECPerBlock; }
    // The groups, still owned by the layout.
    const TECBArray& Groups() const { return FGroups; }
    // Number of blocks over all groups.
    int32_t BlockTotal() const;
    // EC codewords of the whole symbol: ECPerBlock() × BlockTotal().
    int32_t ECTotal() const { return FECPerBlock * BlockTotal(); }

private:
    int32_t FECPerBlock;
    TECBArray FGroups;
};

}  // namespace kavrel
