/*
 * Joins and shortens lists while leaving no gap inside a block, since indexing finds a bucket by
 * dividing its place by kBlock.
 */
#include "report/figures/bucket_list.h"

#include <algorithm>

void BucketList::TakeAll(BucketList& later)
{
    if (size_ % kBlock == 0) {
        // On a block's edge: later's blocks are taken as they stand.
        for (std::unique_ptr<Bucket[]>& block : later.blocks_)
            blocks_.push_back(std::move(block));
        size_ += later.size_;
    } else {
        for (size_t b = 0; b < later.blocks_.size(); ++b) {
            // Only the last block can be part full: of 700 buckets, block 1 gives 188.
            const size_t count = std::min(kBlock, later.size_ - b * kBlock);
            for (size_t i = 0; i < count; ++i)
                push_back(later.blocks_[b][i]);
            later.blocks_[b].reset();
        }
    }
    later.blocks_.clear();
    later.size_ = 0;
}

void BucketList::Shorten(size_t count)
{
    if (count >= size_)
        return;
    // Rounded up to keep a part-filled block: 513 buckets need 2, 512 need 1.
    blocks_.resize((count + kBlock - 1) / kBlock);
    size_ = count;
}
