/*
 * Sorts float keys without moving them: the result is a permutation of indices, refined one key
 * byte at a time from the lowest. One scan fills the histograms of all four bytes and tests
 * whether the present ranks still fit, in which case no pass runs. Passes scatter ranks_ into
 * second_ranks_ and swap the two, so ranks_ holds the newest order; the sign byte gets its own
 * final pass.
 */
#include "terrain/radix_sorter.h"

#include <cstring>
#include <new>
#include <utility>

namespace {

using radix_histograms = uint32_t[4][256];

uint8_t radix_byte(const float* keys, uint32_t index, int byte)
{
    // memcpy reads the bits because access through an integer pointer would be undefined; byte 0
    // is the least significant.
    uint32_t bits = 0;
    std::memcpy(&bits, &keys[index], sizeof bits);
    return static_cast<uint8_t>(bits >> (8 * byte));
}

void radix_count(radix_histograms& counts, const float* keys, uint32_t index)
{
    for (int byte = 0; byte < 4; ++byte)
        ++counts[byte][radix_byte(keys, index, byte)];
}

// Counts the bytes of every key, stopping early with true when the ranks already order them.
bool radix_count_until_unsorted(radix_histograms& counts, const float* keys, const uint32_t* ranks, uint32_t n)
{
    float previous = keys[ranks[0]];
    uint32_t k = 0;
    // The order is tested through the ranks, but the key counted is the k-th in memory. The second
    // loop goes on from the same k, so each key is counted once.
    for (; k < n; ++k) {
        const float value = keys[ranks[k]];
        if (value < previous)
            break;
        previous = value;
        radix_count(counts, keys, k);
    }
    if (k == n)
        return true;
    for (; k < n; ++k)
        radix_count(counts, keys, k);
    return false;
}

}  // namespace

bool RadixSorter::resize(uint32_t n)
{
    ranks_.reset();
    second_ranks_.reset();
    ranks_.reset(new (std::nothrow) uint32_t[n]);
    second_ranks_.reset(new (std::nothrow) uint32_t[n]);
    if (ranks_ == nullptr || second_ranks_ == nullptr) {
        ranks_.reset();
        second_ranks_.reset();
        capacity_ = 0;
        return false;
    }
    capacity_ = n;
    resetIndices();
    return true;
}

void RadixSorter::resetIndices()
{
    for (uint32_t i = 0; i < capacity_; ++i)
        ranks_[i] = i;
}

RadixSorter& RadixSorter::sort(const float* keys, uint32_t n)
{
    if (keys == nullptr || n == 0)
        return *this;
    ++total_calls_;
    // Ranks of another size cannot be reused: after 5 keys they may hold index 4, which lies
    // outside 3 keys.
    if (n != previous_size_) {
        if (n > capacity_) {
            // Without room for the keys there are no ranks to give: the sort is skipped.
            if (!resize(n))
                return *this;
        } else {
            resetIndices();
        }
        previous_size_ = n;
    }
    radix_histograms counts = {};
    if (radix_count_until_unsorted(counts, keys, ranks_.get(), n)) {
        ++hits_;
        return *this;
    }
    uint32_t negatives = 0;
    for (int b = 128; b < 256; ++b)
        negatives += counts[3][b];

    uint32_t offsets[256];
    for (int pass = 0; pass < 3; ++pass) {
        // A byte shared by all n keys would not change the order.
        if (counts[pass][radix_byte(keys, 0, pass)] == n)
            continue;
        offsets[0] = 0;
        for (int b = 1; b < 256; ++b)
            offsets[b] = offsets[b - 1] + counts[pass][b - 1];
        // Taking ranks_ in order keeps ties as the earlier passes left them, on which the whole
        // sort rests.
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t r = ranks_[i];
            second_ranks_[offsets[radix_byte(keys, r, pass)]++] = r;
        }
        std::swap(ranks_, second_ranks_);
    }

    const uint8_t first_top = radix_byte(keys, 0, 3);
    if (counts[3][first_top] == n) {
        if (first_top < 128)
            return *this;
        // All negative: larger bit patterns are more negative.
        for (uint32_t i = 0; i < n; ++i)
            second_ranks_[i] = ranks_[n - 1 - i];
        std::swap(ranks_, second_ranks_);
        return *this;
    }
    // Top bytes from 128 up are negative, so positives start after them, and negative buckets run
    // from 255 down. For 1, -2, -1 the top bytes are 0x3F, 0xC0, 0xBF: -2 gets slot 0, -1 slot 1
    // and 1 slot 2.
    offsets[0] = negatives;
    for (int b = 1; b < 128; ++b)
        offsets[b] = offsets[b - 1] + counts[3][b - 1];
    offsets[255] = 0;
    for (int b = 254; b >= 128; --b)
        offsets[b] = offsets[b + 1] + counts[3][b + 1];
    // A negative bucket fills backwards from its end, because the earlier passes put smaller
    // magnitudes first: -1, -1.5 must become -1.5, -1.
    for (int b = 128; b < 256; ++b)
        offsets[b] += counts[3][b];
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t r = ranks_[i];
        const uint8_t top = radix_byte(keys, r, 3);
        if (top < 128)
            second_ranks_[offsets[top]++] = r;
        else
            second_ranks_[--offsets[top]] = r;
    }
    std::swap(ranks_, second_ranks_);
    return *this;
}
