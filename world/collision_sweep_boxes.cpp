#include "world/collision_sweep_boxes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "world/collision_lookahead.h"
#include "world/region_index.h"

namespace {

// No mode of the pair test reaches farther than twice the two radii times four (the wide craft
// test), plus what proximity mines add; each box carries its object's half of that.
constexpr double sweep_widest_reach = 8.0;
// Keeps the boxes on the safe side of rounding: the pair tests work in single precision.
constexpr double sweep_box_margin = 1.0;
// A box covering more cells than this is met by every query instead of being filed in them.
constexpr int sweep_aside_cells = 64;
// The grid has at most about this many cells per box.
constexpr double sweep_cells_per_box = 8.0;
// The spread is taken between these shares of the box centres, so a few far objects do not
// stretch the grid; they fall in its edge cells.
constexpr std::size_t sweep_spread_outliers = 20;  // one in 20 at each end
// At most about this many boxes are looked at to lay out the grid.
constexpr std::size_t sweep_layout_sample = 256;
// Room kept for this many overlapping pairs per box, so that a pass seldom allocates.
constexpr std::size_t sweep_pairs_per_box = 4;
// Room each cell keeps for as many more entries as it was filed with and this many besides, so
// that boxes moving between cells from one frame to the next are filed again without filing all
// anew. The edge cells, which take every box beyond the grid, fill first.
constexpr int sweep_cell_room = 4;
// When more than one box in this many changed, the pairs are all found anew, cell by cell: that
// costs less than looking round each changed box.
constexpr std::size_t sweep_changed_share = 4;
// A cell's entry is its box's rank times this plus the axes (bits 1, 2, 4) along which the box's
// cells start at this one.
constexpr uint32_t sweep_corner_span = 8;
constexpr uint32_t sweep_all_corners = 7;
// A moving box is filed with room ahead for this many frames of its motion, and to every side
// for this share of a frame's, so that a missile keeps its cells and its candidate pairs for a few
// frames instead of being filed and paired anew every frame.
constexpr double sweep_slack_frames = 8.0;
constexpr double sweep_slack_side = 0.5;
// Carrying boxes over an edited list, an object's last rank is looked for this many places after
// the last one carried before it is looked up.
constexpr std::size_t sweep_carry_look = 4;

int entry_rank(uint32_t entry)
{
    return static_cast<int>(entry / sweep_corner_span);
}

// A bound that is not a number is never the same, so that such a box is filed again each time.
template <class T>
bool sweep_same(const T (&a)[3], const T (&b)[3])
{
    return std::equal(std::begin(a), std::end(a), std::begin(b));
}

bool sweep_marked(const dynamic& o)
{
    return (o.coll_flags & COLL_COLLIDABLE) != 0;
}

bool sweep_filed(const dynamic& o)
{
    return sweep_marked(o) || o.status == STATUS_ACTIVE;
}

// Both in double and in single precision: a place that is not a number overlaps everything.
// Every comparison is made, with no branch per axis: which axis parts two boxes is a toss-up that
// a branch would mostly guess wrong.
template <class T>
bool sweep_pairs_overlap(const T (&a_low)[3], const T (&a_high)[3], const T (&b_low)[3], const T (&b_high)[3])
{
    bool apart = false;
    for (int axis = 0; axis < 3; ++axis)
        apart = apart | (a_low[axis] > b_high[axis]) | (b_low[axis] > a_high[axis]);
    return !apart;
}

// The nearest single-precision value at or below the bound, so that a test in single precision
// turns away only boxes the exact test turns away too. About half the bounds need a step toward
// minus infinity, as std::nextafter takes it: down from a positive value, away from zero from a
// negative one or from minus zero (plus zero never lies above the bound it came from, nor does a
// value that is not a number). The step is made without its library call and without a branch,
// which would be guessed wrong as often as right.
float sweep_float_below(double at)
{
    const auto f = static_cast<float>(at);
    const auto bits = std::bit_cast<uint32_t>(f);
    const uint32_t step = (bits >> 31) * 2U - 1U;
    const auto above = static_cast<uint32_t>(static_cast<double>(f) > at);
    return std::bit_cast<float>(bits + above * step);
}

// Rounding is symmetric about zero, so the bound above is the bound below of the negated value.
float sweep_float_above(double at)
{
    return -sweep_float_below(-at);
}

void sweep_float_box(const double (&low)[3], const double (&high)[3], float (&low_f)[3], float (&high_f)[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        low_f[axis] = sweep_float_below(low[axis]);
        high_f[axis] = sweep_float_above(high[axis]);
    }
}

// The bound above one place lies below the bound under another by more than the reach, both ways
// the reach test may compare them (which of a pair it boxes depends on their lengths).
bool sweep_below_by(float high_of_lower, float low_of_higher, float reach)
{
    return (high_of_lower < low_of_higher - reach) & (low_of_higher > high_of_lower + reach);
}

}  // namespace

void collision_sweep_boxes::build(const region& where, float mines)
{
    begin_build(where, mines);
    for (dynamic* o = where.objects; o != nullptr; o = o->next) {
        // The boxes are in list order: the objects of the last build tell what comes next.
        const std::size_t ahead = building_count_ + collision_fetch_distance;
        collision_fetch(ahead < objects_.size() ? objects_[ahead] : nullptr, *o, o->next, o->status, o->sweep_from,
                        o->prev_pos, o->coll_flags);
        add_to_build(*o);
    }
    finish_build();
}

void collision_sweep_boxes::begin_build(const region& where, float mines)
{
    // A box kept from the last build stands when its object would make it the same again; the
    // grid it is filed in stands while the list holds the same boxes in the same order.
    building_reuse_ = mines_ == mines;
    building_same_ = building_reuse_ && cells_filed_ && filed_region_ == &where;
    // Objects that joined the list or left it since shift the ranks of those after them: the
    // boxes that stayed are carried to their new ranks with their cells and candidates.
    building_carried_ = building_same_ && filed_edits_ != region_list_edits;
    if (building_carried_)
        begin_carry();
    building_same_ = building_same_ && !building_carried_;
    building_count_ = 0;
    filed_region_ = &where;
    filed_count_ = where.object_count;
    filed_head_ = where.objects;
    filed_tail_ = nullptr;
    filed_edits_ = region_list_edits;
    mines_ = mines;
    listed_ = 0;
    active_ = 0;
    cursor_ = 0;
    changes_.clear();
    unfiled_.clear();
    unfiled_.reserve(static_cast<std::size_t>(std::max<int16_t>(where.object_count, 0)));
}

void collision_sweep_boxes::add_to_build(dynamic& object)
{
    ++listed_;
    filed_tail_ = &object;
    active_ += object.status == STATUS_ACTIVE ? 1 : 0;
    if (!sweep_filed(object)) {
        unfiled_.push_back(&object);
        return;
    }
    if (building_carried_)
        carry_box(building_count_++, object);
    else
        update_box(building_count_++, object, building_reuse_, building_same_);
}

void collision_sweep_boxes::finish_build()
{
    bool same = building_same_;
    if (building_count_ != boxes_.size()) {
        same = false;
        boxes_.resize(building_count_);
        objects_.resize(building_count_);
        bounds_.resize(building_count_);
    }
    if (seen_.size() < boxes_.size())
        seen_.resize(boxes_.size(), query_);
    reserve_for_queries();
    if ((same || building_carried_) && (!building_carried_ || carry_over()) && refile_changed())
        return;
    lay_out_grid();
    file_boxes();
    find_partners();
    cells_filed_ = true;
}

// Makes the box at `rank` the object's. While `same` holds, the boxes so far are those of the
// last build, and a box that changed is noted with where it was filed; it ends at the first box
// of another object.
void collision_sweep_boxes::update_box(std::size_t rank, dynamic& object, bool reuse, bool& same)
{
    if (rank == boxes_.size()) {
        boxes_.emplace_back();
        objects_.push_back(&object);
        bounds_.emplace_back();
        same = false;
    } else if (boxes_[rank].object != &object) {
        same = false;
    } else if (reuse && made_of(boxes_[rank], object)) {
        return;
    } else if (same && within_slack(boxes_[rank], object)) {
        fill_box(rank, object);
        fill_quick(rank);
        return;
    } else if (same) {
        changes_.push_back({static_cast<int>(rank), boxes_[rank].filed});
    }
    fill_box(rank, object);
    fill_slack(boxes_[rank]);
    objects_[rank] = &object;
}

// The boxes, cells and candidates of the last build set aside for carrying over: the boxes of
// this build take their places.
void collision_sweep_boxes::begin_carry()
{
    carried_to_.assign(objects_.size(), -1);
    carry_last_ = -1;
    carry_hashed_ = false;
    requick_.clear();
    joined_.clear();
    std::swap(boxes_, old_boxes_);
    std::swap(objects_, old_objects_);
    std::swap(bounds_, old_bounds_);
    std::swap(quick_pair_, old_quick_pair_);
    std::swap(quick_beam_, old_quick_beam_);
    std::swap(quick_slack_, old_quick_slack_);
    for (auto* v : {&quick_pair_, &quick_beam_, &quick_slack_})
        v->clear();
    boxes_.clear();
    objects_.clear();
    bounds_.clear();
}

// Objects are looked up by address only: the last build's may since have been freed, and their
// storage taken by objects that joined. Such a box is carried only when the new object would make
// it the same, or within its slack, which is all its cells and candidates depend on.
std::size_t collision_sweep_boxes::carry_slot(const dynamic* object) const
{
    const auto bits = reinterpret_cast<std::uintptr_t>(object);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL >> 20) & (carry_keys_.size() - 1);
}

// The last build's ranks by object, made when first asked for.
void collision_sweep_boxes::hash_carried()
{
    const std::size_t n = old_objects_.size();
    std::size_t size = 16;
    while (size < 2 * n)
        size *= 2;
    carry_keys_.assign(size, nullptr);
    carry_ranks_.resize(size);
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t at = carry_slot(old_objects_[k]);
        while (carry_keys_[at] != nullptr)
            at = (at + 1) & (size - 1);
        carry_keys_[at] = old_objects_[k];
        carry_ranks_[at] = static_cast<int>(k);
    }
    carry_hashed_ = true;
}

// The object's rank at the last build, -1 when it had none. Most objects come in the order they
// had, after a few that left: those are found by looking a few places on.
int collision_sweep_boxes::carried_from(const dynamic* object)
{
    const auto next = static_cast<std::size_t>(carry_last_ + 1);
    for (std::size_t k = next; k < std::min(next + sweep_carry_look, old_objects_.size()); ++k) {
        if (old_objects_[k] == object)
            return static_cast<int>(k);
    }
    if (!carry_hashed_)
        hash_carried();
    for (std::size_t at = carry_slot(object);; at = (at + 1) & (carry_keys_.size() - 1)) {
        if (carry_keys_[at] == object)
            return carry_ranks_[at];
        if (carry_keys_[at] == nullptr)
            return -1;
    }
}

// The box at `rank` comes from the object's box of the last build when it had one and the boxes
// carried so far came before it there (so that every cell keeps its ranks in order); else it is
// made anew and filed as one that joined.
void collision_sweep_boxes::carry_box(std::size_t rank, dynamic& object)
{
    boxes_.emplace_back();
    objects_.push_back(&object);
    bounds_.emplace_back();
    quick_pair_.emplace_back();
    quick_beam_.emplace_back();
    quick_slack_.emplace_back();
    const int was = carried_from(&object);
    if (was <= carry_last_) {
        joined_.push_back(static_cast<int>(rank));
        fill_box(rank, object);
        fill_slack(boxes_[rank]);
        return;
    }
    const auto from = static_cast<std::size_t>(was);
    carry_last_ = was;
    carried_to_[from] = static_cast<int>(rank);
    sweep_box& box = boxes_[rank];
    box = old_boxes_[from];
    bounds_[rank] = old_bounds_[from];
    quick_pair_[rank] = old_quick_pair_[from];
    quick_beam_[rank] = old_quick_beam_[from];
    quick_slack_[rank] = old_quick_slack_[from];
    if (made_of(box, object)) {
        box.object = &object;
    } else if (within_slack(box, object)) {
        fill_box(rank, object);
        requick_.push_back(static_cast<int>(rank));
    } else {
        changes_.push_back({static_cast<int>(rank), box.filed});
        fill_box(rank, object);
        fill_slack(box);
    }
}

// Moves the cells' entries, the boxes aside and the candidates to the carried boxes' new ranks,
// leaving out the boxes that left; the boxes that joined are then filed as changed ones that were
// aside. False when so many joined or changed, or the boxes grew or shrank so far from those the
// grid was laid out for, that filing all anew costs less.
bool collision_sweep_boxes::carry_over()
{
    const std::size_t n = boxes_.size();
    if ((joined_.size() + changes_.size()) * sweep_changed_share > n || n > 2 * laid_count_ || 2 * n < laid_count_)
        return false;
    for (const int rank : requick_)
        fill_quick(static_cast<std::size_t>(rank));
    carry_cells(pair_cells_);
    carry_cells(beam_cells_);
    std::size_t kept = 0;
    for (const int k : aside_) {
        const int to = carried_to_[static_cast<std::size_t>(k)];
        if (to >= 0)
            aside_[kept++] = to;
    }
    aside_.resize(kept);
    kept = 0;
    for (const auto& [a, b] : candidates_) {
        const int a_to = carried_to_[static_cast<std::size_t>(a)];
        const int b_to = carried_to_[static_cast<std::size_t>(b)];
        if (a_to >= 0 && b_to >= 0)
            candidates_[kept++] = {a_to, b_to};
    }
    candidates_.resize(kept);
    placement nowhere{};
    nowhere.aside = true;
    for (const int rank : joined_) {
        aside_.insert(std::lower_bound(aside_.begin(), aside_.end(), rank), rank);
        changes_.push_back({rank, nowhere});
    }
    return true;
}

void collision_sweep_boxes::carry_cells(cell_file& file) const
{
    for (std::size_t c = 0; c < file.end.size(); ++c) {
        int kept = file.start[c];
        for (int i = file.start[c]; i < file.end[c]; ++i) {
            const uint32_t entry = file.entries[static_cast<std::size_t>(i)];
            const int to = carried_to_[static_cast<std::size_t>(entry_rank(entry))];
            if (to >= 0)
                file.entries[static_cast<std::size_t>(kept++)] = static_cast<uint32_t>(to) * sweep_corner_span
                    + (entry & sweep_all_corners);
        }
        file.end[c] = kept;
    }
}

// The path still lies inside the filed one's slack, so the box's cells and candidates hold.
bool collision_sweep_boxes::within_slack(const sweep_box& box, const dynamic& object)
{
    const double from[3] = {object.sweep_from.x, object.sweep_from.y, object.sweep_from.z};
    const double to[3] = {object.prev_pos.x, object.prev_pos.y, object.prev_pos.z};
    bool inside = !box.filed.aside && box.radius == object.radius && box.marked == sweep_marked(object)
        && box.type == object.objdef_index;
    for (int axis = 0; axis < 3; ++axis)
        inside = inside & (std::min(from[axis], to[axis]) >= box.slack_low[axis])
            & (std::max(from[axis], to[axis]) <= box.slack_high[axis]);
    return inside;
}

bool collision_sweep_boxes::made_of(const sweep_box& box, const dynamic& object)
{
    const double from[3] = {object.sweep_from.x, object.sweep_from.y, object.sweep_from.z};
    const double to[3] = {object.prev_pos.x, object.prev_pos.y, object.prev_pos.z};
    return box.radius == object.radius && box.marked == sweep_marked(object)
        && box.type == object.objdef_index && sweep_same(box.from, from) && sweep_same(box.to, to);
}

// Only the boxes that left their slack are filed again and paired again; the candidates of two
// boxes that kept theirs still hold. False when a cell has no room left: then everything is filed
// anew.
bool collision_sweep_boxes::refile_changed()
{
    const std::size_t n = boxes_.size();
    changed_.assign(n, 0);
    for (const change& c : changes_) {
        changed_[static_cast<std::size_t>(c.rank)] = 1;
        if (!move(c.was, c.rank))
            return false;
    }
    if (changes_.size() * sweep_changed_share > n) {
        find_partners();
        return true;
    }
    std::erase_if(candidates_, [this](const std::pair<int, int>& p) {
        return changed_[static_cast<std::size_t>(p.first)] != 0 || changed_[static_cast<std::size_t>(p.second)] != 0;
    });
    for (const change& c : changes_)
        pair_changed(c.rank);
    pair_candidates();
    list_partners();
    return true;
}

// A changed box keeps its entries when it still covers the same cells (they tell the same
// corners); otherwise it leaves its cells for the ones it covers now. False when one of those has
// no room left.
bool collision_sweep_boxes::move(const placement& was, int rank)
{
    sweep_box& b = boxes_[static_cast<std::size_t>(rank)];
    place(b);
    const placement& now = b.filed;
    if (now.aside != was.aside) {
        const auto at = std::lower_bound(aside_.begin(), aside_.end(), rank);
        if (now.aside)
            aside_.insert(at, rank);
        else
            aside_.erase(at);
    }
    if (!now.aside) {
        fill_quick(static_cast<std::size_t>(rank));
        fill_quick_slack(static_cast<std::size_t>(rank));
    }
    return refile_in(pair_cells_, was, now, &placement::pair, rank)
        && refile_in(beam_cells_, was, now, &placement::beam, rank);
}

// Moves the box's entries in one filing from the cells it was filed in to the ones it covers now.
bool collision_sweep_boxes::refile_in(cell_file& file, const placement& was, const placement& now,
                                      cell_span placement::*span, int rank)
{
    const cell_span& from = was.*span;
    const cell_span& to = now.*span;
    if (!was.aside && !now.aside && sweep_same(from.low, to.low) && sweep_same(from.high, to.high))
        return true;
    if (!was.aside)
        unfile(file, from, rank);
    return now.aside || file_in_cells(file, to, rank);
}

// Sized once for the most a pass over this many boxes can need, so that building, queries and
// refiling do not allocate again until the region holds more boxes.
void collision_sweep_boxes::reserve_for_queries()
{
    const std::size_t n = boxes_.size();
    if (found_.capacity() >= n)
        return;
    found_.reserve(n);
    answer_.reserve(n);
    aside_.reserve(n);
    objects_.reserve(n);
    scratch_.reserve(n);
    const auto most_cells = static_cast<std::size_t>(sweep_cells_per_box * static_cast<double>(n)) + 2;
    // A box's beam box lies inside its filing box, so that it covers no more cells.
    for (cell_file* file : {&pair_cells_, &beam_cells_}) {
        file->start.reserve(most_cells);
        file->end.reserve(most_cells);
        file->entries.reserve(2 * static_cast<std::size_t>(sweep_aside_cells) * n + sweep_cell_room * most_cells);
    }
    changed_.reserve(n);
    changes_.reserve(n);
    quick_pair_.reserve(n);
    quick_beam_.reserve(n);
    quick_slack_.reserve(n);
    bounds_.reserve(n);
    partner_start_.reserve(n + 1);
    pairs_.reserve(sweep_pairs_per_box * n);
    candidates_.reserve(2 * sweep_pairs_per_box * n);
    partners_.reserve(2 * sweep_pairs_per_box * n);
}

double collision_sweep_boxes::pair_grow(float radius) const
{
    return sweep_widest_reach * (radius + 0.5 * mines_) + sweep_box_margin;
}

// The box's path and pair and beam boxes; the box it is filed by is left to fill_slack.
void collision_sweep_boxes::fill_box(std::size_t rank, dynamic& object)
{
    sweep_box& box = boxes_[rank];
    bounds_[rank] = collision_bounds_of(collision_path_of(object));
    const double grow = pair_grow(object.radius);
    const double from[3] = {object.sweep_from.x, object.sweep_from.y, object.sweep_from.z};
    const double to[3] = {object.prev_pos.x, object.prev_pos.y, object.prev_pos.z};
    for (int axis = 0; axis < 3; ++axis) {
        box.from[axis] = from[axis];
        box.to[axis] = to[axis];
        const double low = std::min(from[axis], to[axis]);
        const double high = std::max(from[axis], to[axis]);
        box.pair_low[axis] = low - grow;
        box.pair_high[axis] = high + grow;
        box.beam_low[axis] = low - collision_beam_margin * object.radius;
        box.beam_high[axis] = high + collision_beam_margin * object.radius;
    }
    box.radius = object.radius;
    box.object = &object;
    box.marked = sweep_marked(object);
    box.never_wide = collision_never_wide(object);
    box.type = object.objdef_index;
}

// Files the box with slack for the frames ahead, from how far its path went this frame; a box at
// rest gets none, nor does a path with an end that is not finite, which is filed as it is.
void collision_sweep_boxes::fill_slack(sweep_box& box) const
{
    bool moving = true;
    double travel = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        moving = moving && std::isfinite(box.from[axis]) && std::isfinite(box.to[axis]);
        travel = std::max(travel, std::abs(box.to[axis] - box.from[axis]));
    }
    const double side = moving ? sweep_slack_side * travel : 0.0;
    const double file_grow = std::max(pair_grow(box.radius), static_cast<double>(collision_beam_margin * box.radius));
    for (int axis = 0; axis < 3; ++axis) {
        const double ahead = moving ? sweep_slack_frames * (box.to[axis] - box.from[axis]) : 0.0;
        box.slack_low[axis] = std::min(box.from[axis], box.to[axis]) + std::min(ahead, 0.0) - side;
        box.slack_high[axis] = std::max(box.from[axis], box.to[axis]) + std::max(ahead, 0.0) + side;
        box.low[axis] = box.slack_low[axis] - file_grow;
        box.high[axis] = box.slack_high[axis] + file_grow;
    }
    sweep_float_box(box.slack_low, box.slack_high, box.slack_rounded.low, box.slack_rounded.high);
    box.filed.aside = false;
}

// Cells about as long as the median box, along the axes the centres spread over; coarser when
// that would make too many cells.
void collision_sweep_boxes::lay_out_grid()
{
    const std::size_t n = boxes_.size();
    laid_count_ = n;
    cells_per_length_ = 1.0;
    std::fill(std::begin(cells_), std::end(cells_), 1);
    std::fill(std::begin(origin_), std::end(origin_), 0.0);
    if (n == 0)
        return;
    // A sample of the boxes tells the sizes and the spread well enough.
    const std::size_t stride = std::max<std::size_t>(1, n / sweep_layout_sample);
    const std::size_t m = (n + stride - 1) / stride;
    scratch_.resize(m);
    for (std::size_t i = 0; i < m; ++i) {
        const sweep_box& b = boxes_[i * stride];
        scratch_[i] = std::max({b.high[0] - b.low[0], b.high[1] - b.low[1], b.high[2] - b.low[2]});
    }
    std::nth_element(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(m / 2), scratch_.end());
    double size = std::isfinite(scratch_[m / 2]) ? std::max(scratch_[m / 2], sweep_box_margin) : sweep_box_margin;
    double spread[3] = {};
    const std::size_t low_k = m / sweep_spread_outliers;
    const std::size_t high_k = m - 1 - low_k;
    for (int axis = 0; axis < 3; ++axis) {
        for (std::size_t i = 0; i < m; ++i)
            scratch_[i] = 0.5 * (boxes_[i * stride].low[axis] + boxes_[i * stride].high[axis]);
        std::nth_element(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(low_k), scratch_.end());
        const double low = scratch_[low_k];
        std::nth_element(scratch_.begin() + static_cast<std::ptrdiff_t>(low_k),
                         scratch_.begin() + static_cast<std::ptrdiff_t>(high_k), scratch_.end());
        const double extent = scratch_[high_k] - low;
        origin_[axis] = std::isfinite(low) ? low : 0.0;
        spread[axis] = std::isfinite(extent) ? extent : 0.0;
    }
    const double most_cells = sweep_cells_per_box * static_cast<double>(n) + 1.0;
    auto cells_along = [&](int axis) { return std::floor(spread[axis] / size) + 1.0; };
    while (cells_along(0) * cells_along(1) * cells_along(2) > most_cells)
        size *= 1.5;
    cells_per_length_ = 1.0 / size;
    for (int axis = 0; axis < 3; ++axis)
        cells_[axis] = static_cast<int>(cells_along(axis));
}

template <class Visit>
void collision_sweep_boxes::each_cell(const cell_span& at, Visit visit) const
{
    // Copied, so that the compiler need not read them again after every write to the cells.
    const int low[3] = {at.low[0], at.low[1], at.low[2]};
    const int high[3] = {at.high[0], at.high[1], at.high[2]};
    for (int z = low[2]; z <= high[2]; ++z)
        for (int y = low[1]; y <= high[1]; ++y)
            for (int x = low[0]; x <= high[0]; ++x) {
                const uint32_t corner = (x == low[0] ? 1U : 0U) | (y == low[1] ? 2U : 0U) | (z == low[2] ? 4U : 0U);
                visit(static_cast<std::size_t>((z * cells_[1] + y) * cells_[0] + x), corner);
            }
}

// The cells the box covers; it is set aside when they are too many. For path queries it is filed
// again by its slack grown by the beam margin, within which its beam box stays while it keeps its
// cells.
void collision_sweep_boxes::place(sweep_box& b) const
{
    cell_range(b.low, b.high, b.filed.pair.low, b.filed.pair.high);
    double beam_low[3];
    double beam_high[3];
    for (int axis = 0; axis < 3; ++axis) {
        beam_low[axis] = b.slack_low[axis] - collision_beam_margin * b.radius;
        beam_high[axis] = b.slack_high[axis] + collision_beam_margin * b.radius;
    }
    cell_range(beam_low, beam_high, b.filed.beam.low, b.filed.beam.high);
    long covered = 1;
    for (int axis = 0; axis < 3; ++axis)
        covered *= b.filed.pair.high[axis] - b.filed.pair.low[axis] + 1;
    b.filed.aside = covered > sweep_aside_cells;
}

// Each box goes into the cells it covers (ranks ascending in every cell), or aside when it covers
// too many.
void collision_sweep_boxes::file_boxes()
{
    const auto cell_count = static_cast<std::size_t>(cells_[0]) * cells_[1] * cells_[2];
    pair_cells_.start.assign(cell_count + 1, 0);
    beam_cells_.start.assign(cell_count + 1, 0);
    aside_.clear();
    for (std::size_t k = 0; k < boxes_.size(); ++k) {
        sweep_box& b = boxes_[k];
        place(b);
        if (b.filed.aside) {
            aside_.push_back(static_cast<int>(k));
            continue;
        }
        count_in_cells(pair_cells_, b.filed.pair);
        count_in_cells(beam_cells_, b.filed.beam);
    }
    open_cells(pair_cells_);
    open_cells(beam_cells_);
    quick_pair_.resize(boxes_.size());
    quick_beam_.resize(boxes_.size());
    quick_slack_.resize(boxes_.size());
    for (std::size_t k = 0; k < boxes_.size(); ++k) {
        const placement& at = boxes_[k].filed;
        if (at.aside)
            continue;
        fill_quick(k);
        fill_quick_slack(k);
        append_to_cells(pair_cells_, at.pair, static_cast<int>(k));
        append_to_cells(beam_cells_, at.beam, static_cast<int>(k));
    }
}

// Counts an entry for each cell the span covers, in the start of the cell after it.
void collision_sweep_boxes::count_in_cells(cell_file& file, const cell_span& at) const
{
    each_cell(at, [&file](std::size_t c, uint32_t) { ++file.start[c + 1]; });
}

// Turns the counts into each cell's start, with room for as many entries again and some besides;
// the cells are left empty.
void collision_sweep_boxes::open_cells(cell_file& file)
{
    const std::size_t cell_count = file.start.size() - 1;
    for (std::size_t c = 0; c < cell_count; ++c)
        file.start[c + 1] += file.start[c + 1] + file.start[c] + sweep_cell_room;
    file.entries.resize(static_cast<std::size_t>(file.start[cell_count]));
    file.end.assign(file.start.begin(), file.start.end() - 1);
}

// Files the box at the end of the cells it covers: boxes filed in rank order stay in order.
void collision_sweep_boxes::append_to_cells(cell_file& file, const cell_span& at, int rank) const
{
    const uint32_t first = static_cast<uint32_t>(rank) * sweep_corner_span;
    each_cell(at, [&file, first](std::size_t c, uint32_t corner) {
        file.entries[static_cast<std::size_t>(file.end[c]++)] = first + corner;
    });
}

// Takes the box's entries out of the cells it was filed in; the cells keep their order.
void collision_sweep_boxes::unfile(cell_file& file, const cell_span& was, int rank)
{
    each_cell(was, [&file, rank](std::size_t c, uint32_t) {
        const auto first = file.entries.begin() + file.start[c];
        const auto last = file.entries.begin() + file.end[c];
        const auto at = std::find_if(first, last, [rank](uint32_t entry) { return entry_rank(entry) == rank; });
        std::copy(at + 1, last, at);
        --file.end[c];
    });
}

// Files the box in the cells it covers, in rank order; false when one of them has no room left.
bool collision_sweep_boxes::file_in_cells(cell_file& file, const cell_span& at, int rank)
{
    bool room = true;
    each_cell(at, [&file, rank, &room](std::size_t c, uint32_t corner) {
        room = room && file.end[c] < file.start[c + 1];
        if (!room)
            return;
        const uint32_t entry = static_cast<uint32_t>(rank) * sweep_corner_span + corner;
        const auto first = file.entries.begin() + file.start[c];
        const auto last = file.entries.begin() + file.end[c];
        const auto at = std::upper_bound(first, last, entry);
        std::copy_backward(at, last, last + 1);
        *at = entry;
        ++file.end[c];
    });
    return room;
}

void collision_sweep_boxes::fill_quick(std::size_t rank)
{
    const sweep_box& box = boxes_[rank];
    quick_box& beam = quick_beam_[rank];
    sweep_float_box(box.beam_low, box.beam_high, beam.low, beam.high);
    quick_box& pair = quick_pair_[rank];
    if (box.marked) {
        sweep_float_box(box.pair_low, box.pair_high, pair.low, pair.high);
    } else {
        std::fill(std::begin(pair.low), std::end(pair.low), std::numeric_limits<float>::infinity());
        std::fill(std::begin(pair.high), std::end(pair.high), -std::numeric_limits<float>::infinity());
    }
}

void collision_sweep_boxes::fill_quick_slack(std::size_t rank)
{
    const sweep_box& box = boxes_[rank];
    quick_box& slack = quick_slack_[rank];
    if (!box.marked) {
        std::fill(std::begin(slack.low), std::end(slack.low), std::numeric_limits<float>::infinity());
        std::fill(std::begin(slack.high), std::end(slack.high), -std::numeric_limits<float>::infinity());
        return;
    }
    const double grow = pair_grow(box.radius);
    double low[3];
    double high[3];
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = box.slack_low[axis] - grow;
        high[axis] = box.slack_high[axis] + grow;
    }
    sweep_float_box(low, high, slack.low, slack.high);
}

// Every pair of filed, marked boxes whose pair boxes with slack overlap, found once: in the cell
// that holds the low corner of the cells both cover. Of those candidates, each box's partners are
// then listed in list order.
void collision_sweep_boxes::find_partners()
{
    candidates_.clear();
    for (std::size_t c = 0; c < pair_cells_.end.size(); ++c)
        pair_cell(static_cast<std::size_t>(pair_cells_.start[c]), static_cast<std::size_t>(pair_cells_.end[c]));
    pair_candidates();
    list_partners();
}

// The candidates of a box that changed since the last build: with every box that did not, and with
// the changed ones after it in list order (those find the pairs with the ones before them). Each
// is found in one cell only, as at the build.
void collision_sweep_boxes::pair_changed(int rank)
{
    const sweep_box& a = boxes_[static_cast<std::size_t>(rank)];
    if (a.filed.aside || !a.marked)
        return;
    const quick_box& e = quick_slack_[static_cast<std::size_t>(rank)];
    each_cell(a.filed.pair, [this, rank, &e](std::size_t c, uint32_t corner) {
        const auto last = static_cast<std::size_t>(pair_cells_.end[c]);
        for (auto i = static_cast<std::size_t>(pair_cells_.start[c]); i < last; ++i) {
            const uint32_t b_entry = pair_cells_.entries[i];
            const int b_rank = entry_rank(b_entry);
            if (((corner | b_entry) & sweep_all_corners) != sweep_all_corners || b_rank == rank
                || (changed_[static_cast<std::size_t>(b_rank)] != 0 && b_rank < rank))
                continue;
            const quick_box& f = quick_slack_[static_cast<std::size_t>(b_rank)];
            if (sweep_pairs_overlap(e.low, e.high, f.low, f.high) && !slack_out_of_reach(rank, b_rank))
                candidates_.emplace_back(rank, b_rank);
        }
    });
}

// The candidates whose pair boxes overlap now, the quick ones first: the paths moved within their
// slack since the candidates were found.
void collision_sweep_boxes::pair_candidates()
{
    pairs_.clear();
    for (const auto& [a_rank, b_rank] : candidates_) {
        const quick_box& e = quick_pair_[static_cast<std::size_t>(a_rank)];
        const quick_box& f = quick_pair_[static_cast<std::size_t>(b_rank)];
        if (!sweep_pairs_overlap(e.low, e.high, f.low, f.high))
            continue;
        const sweep_box& a = boxes_[static_cast<std::size_t>(a_rank)];
        const sweep_box& b = boxes_[static_cast<std::size_t>(b_rank)];
        if (a.marked && b.marked && sweep_pairs_overlap(a.pair_low, a.pair_high, b.pair_low, b.pair_high)
            && !out_of_reach(a_rank, b_rank))
            pairs_.emplace_back(a_rank, b_rank);
    }
}

// A pair with a munition is tested no wider than the wide sphere; the pair boxes allow for the
// wide test. A proximity mine reaches farther still, and only the objects' records tell whom.
bool collision_sweep_boxes::narrow_pair(const sweep_box& a, const sweep_box& b) const
{
    return mines_ == 0.0f && (a.never_wide || b.never_wide);
}

bool collision_sweep_boxes::out_of_reach(int a_rank, int b_rank) const
{
    const auto a = static_cast<std::size_t>(a_rank);
    const auto b = static_cast<std::size_t>(b_rank);
    return narrow_pair(boxes_[a], boxes_[b]) && collision_bounds_beyond_reach(bounds_[a], bounds_[b], false);
}

// No paths inside the two slacks come within that reach of each other: the pair is no candidate
// until one of them leaves its slack. Compared in single precision with the slack rounded
// outwards, so that it holds for the reach test of any such paths.
bool collision_sweep_boxes::slack_out_of_reach(int a_rank, int b_rank) const
{
    const sweep_box& a = boxes_[static_cast<std::size_t>(a_rank)];
    const sweep_box& b = boxes_[static_cast<std::size_t>(b_rank)];
    if (!narrow_pair(a, b))
        return false;
    const quick_box& at_a = a.slack_rounded;
    const quick_box& at_b = b.slack_rounded;
    const float reach = collision_narrow_reach(a.radius, b.radius);
    bool apart = false;
    for (int axis = 0; axis < 3; ++axis)
        apart = apart | sweep_below_by(at_a.high[axis], at_b.low[axis], reach)
            | sweep_below_by(at_b.high[axis], at_a.low[axis], reach);
    return apart;
}

// Each box's partners, in list order.
void collision_sweep_boxes::list_partners()
{
    const std::size_t n = boxes_.size();
    partner_start_.assign(n + 1, 0);
    for (const auto& [a, b] : pairs_) {
        ++partner_start_[static_cast<std::size_t>(a) + 1];
        ++partner_start_[static_cast<std::size_t>(b) + 1];
    }
    for (std::size_t k = 0; k < n; ++k)
        partner_start_[k + 1] += partner_start_[k];
    partners_.resize(static_cast<std::size_t>(partner_start_[n]));
    // Filling moves each box's start to its end; the starts are then shifted back into place.
    for (const auto& [a, b] : pairs_) {
        partners_[static_cast<std::size_t>(partner_start_[static_cast<std::size_t>(a)]++)] = b;
        partners_[static_cast<std::size_t>(partner_start_[static_cast<std::size_t>(b)]++)] = a;
    }
    for (std::size_t k = n; k > 0; --k)
        partner_start_[k] = partner_start_[k - 1];
    partner_start_[0] = 0;
    for (std::size_t k = 0; k < n; ++k)
        std::sort(partners_.begin() + partner_start_[k], partners_.begin() + partner_start_[k + 1]);
}

// Both boxes start at or before the cell on every axis, so the cell is the low corner of those
// both cover where on each axis one of them starts: no other cell that holds both passes this.
void collision_sweep_boxes::pair_cell(std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < last; ++i) {
        const uint32_t a_entry = pair_cells_.entries[i];
        const int a_rank = entry_rank(a_entry);
        const quick_box& e = quick_slack_[static_cast<std::size_t>(a_rank)];
        for (std::size_t j = i + 1; j < last; ++j) {
            const uint32_t b_entry = pair_cells_.entries[j];
            if (((a_entry | b_entry) & sweep_all_corners) != sweep_all_corners)
                continue;
            const int b_rank = entry_rank(b_entry);
            const quick_box& f = quick_slack_[static_cast<std::size_t>(b_rank)];
            if (sweep_pairs_overlap(e.low, e.high, f.low, f.high) && !slack_out_of_reach(a_rank, b_rank))
                candidates_.emplace_back(a_rank, b_rank);
        }
    }
}

int collision_sweep_boxes::cell_of(double at, int axis) const
{
    // Places beyond the grid (and a place that is not a number) fall in its edge cells. Scaling
    // rather than dividing keeps the cells in the order of the places, which is all that filing and
    // queries need to meet in the same cells.
    const double t = (at - origin_[axis]) * cells_per_length_;
    if (!(t > 0.0))
        return 0;
    if (t >= static_cast<double>(cells_[axis] - 1))
        return cells_[axis] - 1;
    return static_cast<int>(t);
}

void collision_sweep_boxes::cell_range(const double (&low)[3], const double (&high)[3], int (&from)[3],
                                       int (&to)[3]) const
{
    for (int axis = 0; axis < 3; ++axis) {
        from[axis] = cell_of(low[axis], axis);
        to[axis] = cell_of(high[axis], axis);
    }
}

void collision_sweep_boxes::keep_current(const region& where, bool thorough)
{
    bool current = filed_region_ == &where && where.object_count == filed_count_ && where.objects == filed_head_
        && (filed_tail_ == nullptr || filed_tail_->next == nullptr) && filed_edits_ == region_list_edits;
    // The list is the one filed; only an object left out may have come to need a box.
    for (std::size_t k = 0; current && thorough && k < unfiled_.size(); ++k)
        current = !sweep_filed(*unfiled_[k]);
    if (!current)
        build(where, mines_);
}

int collision_sweep_boxes::rank_of(const dynamic& object)
{
    // The pass asks in list order, so the next box is nearly always the one.
    std::size_t k = cursor_;
    for (std::size_t n = 0; n < boxes_.size(); ++n) {
        if (objects_[k] == &object) {
            cursor_ = k;
            return static_cast<int>(k);
        }
        k = k + 1 == boxes_.size() ? 0 : k + 1;
    }
    return -1;
}

bool collision_sweep_boxes::may_overlap(const dynamic& object)
{
    if (!aside_.empty())
        return true;
    for (const std::size_t k : {cursor_, cursor_ + 1}) {
        if (k < objects_.size() && objects_[k] == &object) {
            cursor_ = k;
            return partner_start_[k + 1] != partner_start_[k];
        }
    }
    return true;
}

const dynamic* collision_sweep_boxes::overlapping_ahead(std::size_t places) const
{
    const std::size_t k = cursor_ + places;
    if (k >= objects_.size())
        return nullptr;
    return !aside_.empty() || partner_start_[k + 1] != partner_start_[k] ? objects_[k] : nullptr;
}

std::span<const int> collision_sweep_boxes::partners_ahead(std::size_t places) const
{
    const std::size_t k = cursor_ + places;
    if (k >= objects_.size())
        return {};
    const auto first = static_cast<std::size_t>(partner_start_[k]);
    const auto last = static_cast<std::size_t>(partner_start_[k + 1]);
    return std::span<const int>(partners_).subspan(first, last - first);
}

// The `quick` box of an entry of the cells the query covers turns most away, in single precision,
// when it does not overlap the `query`; `test` decides on the box itself.
template <class Test>
void collision_sweep_boxes::collect(const cell_file& file, const int (&from)[3], const int (&to)[3],
                                    const std::vector<quick_box>& quick, const quick_box& query, Test test)
{
    found_.clear();
    long covered = 1;
    for (int axis = 0; axis < 3; ++axis)
        covered *= to[axis] - from[axis] + 1;
    if (covered >= static_cast<long>(boxes_.size())) {
        // As many cells as boxes: one walk over the boxes costs less, and is in list order.
        for (std::size_t k = 0; k < boxes_.size(); ++k) {
            if (test(boxes_[k], static_cast<int>(k)))
                found_.push_back(static_cast<int>(k));
        }
        return;
    }
    // A box is filed once in each cell it covers: met through one cell only, it needs no check
    // for having been met already, and the cell's ranks are in order.
    const bool one_cell = covered == 1;
    if (!one_cell && ++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0U);
        query_ = 1;
    }
    for (int z = from[2]; z <= to[2]; ++z) {
        for (int y = from[1]; y <= to[1]; ++y) {
            const std::size_t row = static_cast<std::size_t>(z * cells_[1] + y) * cells_[0];
            for (std::size_t c = row + from[0]; c <= row + to[0]; ++c) {
                const auto last = static_cast<std::size_t>(file.end[c]);
                for (auto i = static_cast<std::size_t>(file.start[c]); i < last; ++i) {
                    const int k = entry_rank(file.entries[i]);
                    const quick_box& other = quick[static_cast<std::size_t>(k)];
                    if (!sweep_pairs_overlap(query.low, query.high, other.low, other.high)
                        || (!one_cell && seen_[static_cast<std::size_t>(k)] == query_))
                        continue;
                    seen_[static_cast<std::size_t>(k)] = query_;
                    if (test(boxes_[static_cast<std::size_t>(k)], k))
                        found_.push_back(k);
                }
            }
        }
    }
    const std::size_t from_cells = found_.size();
    for (const int k : aside_) {
        if (test(boxes_[k], k))
            found_.push_back(k);
    }
    if (!one_cell || (from_cells != 0 && found_.size() != from_cells))
        std::sort(found_.begin(), found_.end());
}

const std::vector<int>& collision_sweep_boxes::overlapping(int rank, int after)
{
    const sweep_box& box = boxes_[static_cast<std::size_t>(rank)];
    auto test = [&box, rank, after](const sweep_box& other, int k) {
        return k > after && k != rank && other.marked
            && sweep_pairs_overlap(box.pair_low, box.pair_high, other.pair_low, other.pair_high);
    };
    // Partners were found only between marked boxes filed in the cells.
    if (box.filed.aside || !box.marked) {
        int from[3];
        int to[3];
        cell_range(box.pair_low, box.pair_high, from, to);
        quick_box query;
        sweep_float_box(box.pair_low, box.pair_high, query.low, query.high);
        collect(pair_cells_, from, to, quick_pair_, query, test);
    } else {
        partners_of(rank, after, test);
    }
    return found_;
}

// A box filed in its cells met its partners at the build; the boxes met by every query are
// tested now.
template <class Test>
void collision_sweep_boxes::partners_of(int rank, int after, Test test)
{
    found_.clear();
    const auto first = static_cast<std::size_t>(partner_start_[static_cast<std::size_t>(rank)]);
    const auto last = static_cast<std::size_t>(partner_start_[static_cast<std::size_t>(rank) + 1]);
    // The few boxes aside are looked up in their list, not in the boxes, which are far apart.
    auto aside = [this](int k) { return !aside_.empty() && std::binary_search(aside_.begin(), aside_.end(), k); };
    for (std::size_t i = first; i < last; ++i) {
        const int k = partners_[i];
        if (k > after && !aside(k))
            found_.push_back(k);
    }
    const std::size_t from_partners = found_.size();
    for (const int k : aside_) {
        if (test(boxes_[static_cast<std::size_t>(k)], k))
            found_.push_back(k);
    }
    if (from_partners != 0 && found_.size() != from_partners)
        std::sort(found_.begin(), found_.end());
}

const std::vector<dynamic*>& collision_sweep_boxes::along(const double (&low)[3], const double (&high)[3])
{
    int from[3];
    int to[3];
    cell_range(low, high, from, to);
    quick_box query;
    sweep_float_box(low, high, query.low, query.high);
    collect(beam_cells_, from, to, quick_beam_, query, [&low, &high](const sweep_box& other, int) {
        return sweep_pairs_overlap(low, high, other.beam_low, other.beam_high);
    });
    answer_.clear();
    for (const int k : found_)
        answer_.push_back(objects_[static_cast<std::size_t>(k)]);
    return answer_;
}

void collision_sweep_boxes::refile(const dynamic& object)
{
    const int rank = rank_of(object);
    if (rank < 0)
        return;
    sweep_box& box = boxes_[static_cast<std::size_t>(rank)];
    // Its cells' entries and the partners found at the build no longer hold: from now on it is
    // met by every query, kept in list order as the ranks found in a cell are.
    if (!box.filed.aside) {
        unfile(pair_cells_, box.filed.pair, rank);
        unfile(beam_cells_, box.filed.beam, rank);
        aside_.insert(std::lower_bound(aside_.begin(), aside_.end(), rank), rank);
    }
    fill_box(static_cast<std::size_t>(rank), *box.object);
    fill_slack(box);
    box.filed.aside = true;
}
