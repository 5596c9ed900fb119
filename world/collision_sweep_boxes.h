// The first step of the region's collision pass: a box round each marked object's path this
// frame, grown by the farthest any pair test reaches, with the boxes sorted along x. An object is
// then tested only against the objects whose boxes overlap its own, still in list order, so the
// pass no longer walks the whole list for every object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct dynamic;
struct region;

class collision_sweep_boxes {
public:
    // The boxes of the marked objects of the region's list, in list order. `mines` is the reach
    // proximity mines add to a pair at most. The storage is kept from pass to pass, so a pass
    // allocates only when the region holds more objects than any region before it.
    void build(const region& where, float mines);

    // The place of the marked object among the boxes (list order); -1 when it has none, as when
    // the list changed since the boxes were built.
    int rank_of(const dynamic& object);

    // The marked objects, other than the one at `rank`, whose boxes overlap its box and that come
    // after `after` (-1: from the head) in list order; valid until the next call.
    const std::vector<dynamic*>& overlapping(int rank, int after);

private:
    struct sweep_box {
        double low[3];
        double high[3];
        dynamic* object;
    };

    bool boxes_overlap(const sweep_box& a, const sweep_box& b) const;
    void collect_in_list_order(int after);

    std::vector<sweep_box> boxes_;
    std::vector<int> by_low_x_;   // ranks sorted by their box's low x
    std::vector<double> low_x_;   // the low x of by_low_x_'s boxes, for the search
    std::vector<int> found_;
    std::vector<uint8_t> found_flags_;
    std::vector<dynamic*> overlapping_;
    double widest_x_ = 0.0;
    std::size_t cursor_ = 0;
};
