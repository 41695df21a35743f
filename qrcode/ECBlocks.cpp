/*
 * Takes ownership of one or two block groups and sums their blocks, the total from which ECTotal
 * derives the EC codewords.
 */
#include "qrcode/ECBlocks.h"

namespace kavrel {

TECBlocks::TECBlocks(int32_t ECPerBlock, std::unique_ptr<TECB> Group) : FECPerBlock(ECPerBlock) {
    FGroups.push_back(std::move(Group));
}

TECBlocks::TECBlocks(int32_t ECPerBlock, std::unique_ptr<TECB> FirstGroup, std::unique_ptr<TECB> SecondGroup)
    : FECPerBlock(ECPerBlock) {
    FGroups.reserve(2);
    FGroups.push_back(std::move(FirstGroup));
    FGroups.push_back(std::move(SecondGroup));
}

// Groups are dereferenced unchecked, so none may be null. Groups of 2 and 3 blocks give 5.
int32_t TECBlocks::BlockTotal() const {
    int32_t Total = 0;
    for (const auto& Group : FGroups) {
        Total += Group->BlockCount();
    }
    return Total;
}

}  // namespace kavrel
