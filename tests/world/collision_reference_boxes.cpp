/*
 * Finds, for one collidable object, the others whose swept boxes touch its own. A build turns the
 * region's object list into boxes, and an object's rank is its box's place in that list order.
 * Queries read this snapshot, so a build must come first and be repeated once objects move or the
 * list changes.
 */
#include "collision_reference_boxes.h"

#include <algorithm>
#include <numeric>

#include "core/region_table.h"
#include "objects/dynamic.h"

namespace collision_reference {

void reference_sweep_boxes::build(const region& where, float mines)
{
    boxes_.clear();
    widest_x_ = 0.0;
    for (dynamic* o = where.objects; o != nullptr; o = o->next) {
        if ((o->coll_flags & COLL_COLLIDABLE) == 0)
            continue;
        // Each box carries half of the pair's reach: two fighters of radius 10 without mines grow
        // by 81 each, 162 together, just over their widest test at 4 x 2 x 20 = 160.
        const double grow = 8.0 * (o->radius + 0.5 * mines) + 1.0;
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
}

int reference_sweep_boxes::rank_of(const dynamic& object)
{
    for (std::size_t k = 0; k < boxes_.size(); ++k) {
        if (boxes_[k].object == &object)
            return static_cast<int>(k);
    }
    // Unmarked objects have no box; -1 must not go to overlapping, which indexes with the rank
    // unchecked.
    return -1;
}

bool reference_sweep_boxes::boxes_overlap(const sweep_box& a, const sweep_box& b) const
{
    for (int axis = 0; axis < 3; ++axis) {
        if (a.low[axis] > b.high[axis] || b.low[axis] > a.high[axis])
            return false;
    }
    return true;
}

const std::vector<dynamic*>& reference_sweep_boxes::overlapping(int rank, int after)
{
    found_.clear();
    const sweep_box& box = boxes_[rank];
    // No box is longer than widest_x_, so one starting before this bound ends short of the query
    // box.
    const auto first = std::lower_bound(low_x_.begin(), low_x_.end(), box.low[0] - widest_x_);
    const auto last = std::upper_bound(first, low_x_.end(), box.high[0]);
    for (auto it = first; it != last; ++it) {
        const int other = by_low_x_[static_cast<std::size_t>(it - low_x_.begin())];
        if (other != rank && other > after && boxes_overlap(box, boxes_[other]))
            found_.push_back(other);
    }
    // Back from x order to list order. The returned vector is refilled by the next query.
    std::sort(found_.begin(), found_.end());
    overlapping_.clear();
    for (const int k : found_)
        overlapping_.push_back(boxes_[k].object);
    return overlapping_;
}

}  // namespace collision_reference
