// Timings taken in pairs, the work against its floor one right after the other, so that a change
// in the machine's load between them touches both alike: medians, not means, so that one slow
// pair does not move the figure.
#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

// The calling thread's processor time in seconds. On a loaded machine the wall clock also counts
// the time other processes hold the processor, which is no cost of the work timed.
inline double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The floor and the work of one pair, in seconds.
struct TimedPair {
    double floor = 0.0;
    double work = 0.0;
};

struct PairedMedians {
    double floor = 0.0;
    double work = 0.0;
    // The median of the pairs' own ratios, work over floor.
    double ratio = 0.0;
};

inline double median_of(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

inline PairedMedians paired_medians(const std::vector<TimedPair>& pairs)
{
    std::vector<double> floors;
    std::vector<double> works;
    std::vector<double> ratios;
    for (const TimedPair& pair : pairs) {
        floors.push_back(pair.floor);
        works.push_back(pair.work);
        if (pair.floor > 0.0)
            ratios.push_back(pair.work / pair.floor);
    }
    return {median_of(floors), median_of(works), median_of(ratios)};
}
