#include "world/collision_sweep_boxes.h"

#include <algorithm>
#include <numeric>

#include "core/region_table.h"
#include "objects/dynamic.h"

namespace {

// No mode of the pair test reaches farther than twice the two radii times four (the wide craft
// test), plus what proximity mines add; each box carries its object's half of that.
constexpr double sweep_widest_reach = 8.0;
// Keeps the boxes on the safe side of rounding: the pair tests work in single precision.
constexpr double sweep_box_margin = 1.0;
// Above this share of the marked objects, the overlapping ranks are put in order by flags.
constexpr std::size_t sweep_sort_share = 8;

bool sweep_marked(const dynamic& o)
{
    return (o.coll_flags & COLL_COLLIDABLE) != 0;
}

}  // namespace

void collision_sweep_boxes::build(const region& where, float mines)
{
    boxes_.clear();
    widest_x_ = 0.0;
    cursor_ = 0;
    for (dynamic* o = where.objects; o != nullptr; o = o->next) {
        if (!sweep_marked(*o))
            continue;
        const double grow = sweep_widest_reach * (o->radius + 0.5 * mines) + sweep_box_margin;
        const double from[3] = {o->sweep_from.x, o->sweep_from.y, o->sweep_from.z};
        const double to[3] = {o->prev_pos.x, o->prev_pos.y, o->prev_pos.z};
        sweep_box box{};
        for (int axis = 0; axis < 3; ++axis) {
            box.low[axis] = std::min(from[axis], to[axis]) - grow;
            box.high[axis] = std::max(from[axis], to[axis]) + grow;
        }
        box.object = o;
        widest_x_ = std::max(widest_x_, box.high[0] - box.low[0]);
        boxes_.push_back(box);
    }
    by_low_x_.resize(boxes_.size());
    std::iota(by_low_x_.begin(), by_low_x_.end(), 0);
    std::sort(by_low_x_.begin(), by_low_x_.end(), [this](int a, int b) { return boxes_[a].low[0] < boxes_[b].low[0]; });
    low_x_.resize(boxes_.size());
    for (std::size_t k = 0; k < by_low_x_.size(); ++k)
        low_x_[k] = boxes_[by_low_x_[k]].low[0];
    found_flags_.assign(boxes_.size(), 0);
}

int collision_sweep_boxes::rank_of(const dynamic& object)
{
    // The outer loop asks in list order, so the next box is nearly always the one.
    for (std::size_t n = 0; n < boxes_.size(); ++n) {
        const std::size_t k = (cursor_ + n) % boxes_.size();
        if (boxes_[k].object == &object) {
            cursor_ = k;
            return static_cast<int>(k);
        }
    }
    return -1;
}

bool collision_sweep_boxes::boxes_overlap(const sweep_box& a, const sweep_box& b) const
{
    for (int axis = 0; axis < 3; ++axis) {
        if (a.low[axis] > b.high[axis] || b.low[axis] > a.high[axis])
            return false;
    }
    return true;
}

const std::vector<dynamic*>& collision_sweep_boxes::overlapping(int rank, int after)
{
    found_.clear();
    const sweep_box& box = boxes_[rank];
    // A box overlapping this one along x starts at most the widest box's length before it.
    const auto first = std::lower_bound(low_x_.begin(), low_x_.end(), box.low[0] - widest_x_);
    const auto last = std::upper_bound(first, low_x_.end(), box.high[0]);
    for (auto it = first; it != last; ++it) {
        const int other = by_low_x_[static_cast<std::size_t>(it - low_x_.begin())];
        if (other != rank && other > after && boxes_overlap(box, boxes_[other]))
            found_.push_back(other);
    }
    collect_in_list_order(after);
    return overlapping_;
}

void collision_sweep_boxes::collect_in_list_order(int after)
{
    overlapping_.clear();
    if (found_.size() * sweep_sort_share < boxes_.size()) {
        std::sort(found_.begin(), found_.end());
        for (const int k : found_)
            overlapping_.push_back(boxes_[k].object);
        return;
    }
    // Most objects overlap: one walk over the flags orders them without a sort.
    for (const int k : found_)
        found_flags_[k] = 1;
    for (std::size_t k = static_cast<std::size_t>(after + 1); k < boxes_.size(); ++k) {
        if (found_flags_[k] != 0) {
            found_flags_[k] = 0;
            overlapping_.push_back(boxes_[k].object);
        }
    }
}
