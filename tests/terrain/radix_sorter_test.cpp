// The float radix sorter against std::stable_sort: mixed signs with equal keys, the already-sorted
// shortcut, all negative keys and a change of size.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "terrain/radix_sorter.h"

namespace {

// Entry k of the result is the index of the k-th smallest key: {3, 1, 2, 5} gives {1, 2, 0, 3}.
std::vector<uint32_t> radix_test_stable_ranks(const std::vector<float>& keys)
{
    std::vector<uint32_t> ranks(keys.size());
    std::iota(ranks.begin(), ranks.end(), 0u);
    std::stable_sort(ranks.begin(), ranks.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    return ranks;
}

// The sorted keys equal std::stable_sort's, the ranks are a permutation, and keys that are not
// negative keep their input order among equals (negative equals may come out reversed).
void radix_test_expect_sorted(RadixSorter& sorter, const std::vector<float>& keys)
{
    // The sorter comes by reference, so what it keeps from an earlier sort is part of what is
    // tested.
    sorter.sort(keys.data(), static_cast<uint32_t>(keys.size()));
    const std::vector<uint32_t> want = radix_test_stable_ranks(keys);
    const std::vector<uint32_t> got(sorter.ranks(), sorter.ranks() + keys.size());
    std::vector<uint32_t> seen = got;
    std::sort(seen.begin(), seen.end());
    // This must hold before the ranks are used as indices into keys below. A failed ASSERT returns
    // from the helper, so a rank out of range is never followed.
    for (uint32_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], i) << "a permutation";
    for (size_t k = 0; k < keys.size(); ++k) {
        ASSERT_EQ(keys[got[k]], keys[want[k]]) << "rank " << k;
        if (keys[want[k]] >= 0.0f) {
            ASSERT_EQ(got[k], want[k]) << "rank " << k;
        }
    }
}

TEST(RadixSorterTest, SortsLikeStableSort)
{
    std::mt19937 draw(7);
    std::uniform_real_distribution<float> spread(-1000.0f, 1000.0f);
    // Only seven values are possible, so among 500 keys at least one value occurs 72 times or
    // more, and the order of equal keys is really tested.
    std::uniform_int_distribution<int> few(-3, 3);
    const struct {
        const char* what;
        size_t n;
        bool repeats;
    } cases[] = {
        {"random with negatives", 2536, false},
        {"many equal keys", 500, true},
        {"one key", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> keys(c.n);
        for (float& k : keys)
            k = c.repeats ? static_cast<float>(few(draw)) : spread(draw);
        // A new sorter for each case keeps ranks from the previous one out of the result.
        RadixSorter sorter;
        radix_test_expect_sorted(sorter, keys);
    }
}

TEST(RadixSorterTest, AllNegativeKeysComeMostNegativeFirst)
{
    const std::vector<float> keys = {-1.0f, -300.5f, -0.25f, -7.0f, -300.5f, -2.0e6f};
    RadixSorter sorter;
    sorter.sort(keys.data(), static_cast<uint32_t>(keys.size()));
    std::vector<float> got;
    for (size_t k = 0; k < keys.size(); ++k)
        got.push_back(keys[sorter.ranks()[k]]);
    // The values are compared rather than the ranks, so the two keys of -300.5, at indices 1 and
    // 4, may come out in either order.
    EXPECT_EQ(got, (std::vector<float>{-2.0e6f, -300.5f, -300.5f, -7.0f, -1.0f, -0.25f}));
}

TEST(RadixSorterTest, KeysAlreadyInRankOrderAreAHit)
{
    std::vector<float> keys = {3.0f, 1.0f, 2.0f, 5.0f};
    RadixSorter sorter;
    sorter.sort(keys.data(), 4);
    EXPECT_EQ(sorter.hits(), 0u);
    // The ranks of the first sort already put these keys in order, so the second call counts as a
    // hit and leaves the ranks valid.
    sorter.sort(keys.data(), 4);
    EXPECT_EQ(sorter.hits(), 1u) << "the same keys again";
    EXPECT_EQ(std::vector<uint32_t>(sorter.ranks(), sorter.ranks() + 4), (std::vector<uint32_t>{1, 2, 0, 3}));
    const std::vector<float> ascending = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    RadixSorter fresh;
    fresh.sort(ascending.data(), 5);
    // A new sorter starts from the input order, which is already ascending here, so even its first
    // call is a hit.
    EXPECT_EQ(fresh.hits(), 1u) << "ascending input needs no pass";
    EXPECT_EQ(fresh.totalCalls(), 1u);
    // A null pointer or a count of 0 returns before the call is counted.
    fresh.sort(nullptr, 5);
    fresh.sort(ascending.data(), 0);
    EXPECT_EQ(fresh.totalCalls(), 1u) << "nothing to sort is no call";
}

TEST(RadixSorterTest, ASizeChangeStartsFromTheInputOrder)
{
    RadixSorter sorter;
    const std::vector<float> big = {9.0f, -1.0f, 4.0f, 0.5f, 3.0f, 8.0f};
    radix_test_expect_sorted(sorter, big);
    // Going from six keys to three would leave old ranks of 3 to 5 pointing past the new input, so
    // the sorter cannot start from them.
    const std::vector<float> small = {2.0f, -5.0f, 1.0f};
    radix_test_expect_sorted(sorter, small);
    // Growing to ten keys needs more room than before, and the equal keys 7.0 at indices 8 and 9
    // must keep that order.
    const std::vector<float> bigger = {5.0f, 4.0f, 3.0f, 2.0f, 1.0f, 0.0f, -1.0f, -2.0f, 7.0f, 7.0f};
    radix_test_expect_sorted(sorter, bigger);
}

}  // namespace
