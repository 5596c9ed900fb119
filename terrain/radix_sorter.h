// A float radix sort by the keys' bit patterns: ranks[k] is the index of the k-th smallest key,
// negatives first. Kept between sorts, it answers keys already in rank order at once.
#pragma once

#include <cstdint>
#include <memory>

class RadixSorter {
public:
    // Sorts n keys; a null or empty key array leaves the ranks as they are.
    RadixSorter& sort(const float* keys, uint32_t n);
    const uint32_t* ranks() const { return ranks_.get(); }
    // Allocates both rank arrays for n keys and resets the ranks; false when that fails.
    bool resize(uint32_t n);
    void resetIndices();
    uint32_t totalCalls() const { return total_calls_; }
    uint32_t hits() const { return hits_; }

private:
    uint32_t capacity_ = 0;
    uint32_t previous_size_ = 0;
    std::unique_ptr<uint32_t[]> ranks_;
    std::unique_ptr<uint32_t[]> second_ranks_;
    uint32_t total_calls_ = 0;
    uint32_t hits_ = 0;
};
