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
// Cells are this many times as long as the median box, which then covers about three cells rather
// than eight: fewer entries to file at each build for a few more pairs to turn away in a cell.
constexpr double sweep_cell_boxes = 2.0;
// The spread is taken between these shares of the box centres, so a few far objects do not
// stretch the grid; they fall in its edge cells.
constexpr std::size_t sweep_spread_outliers = 20;  // one in 20 at each end
// At most about this many boxes are looked at to lay out the grid.
constexpr std::size_t sweep_layout_sample = 256;
// Room kept for this many overlapping pairs per box, so that a pass seldom allocates.
constexpr std::size_t sweep_pairs_per_box = 4;
// A cell's entry is its box's rank times this plus the axes (bits 1, 2, 4) along which the box's
// cells start at this one.
constexpr uint32_t sweep_corner_span = 8;
constexpr uint32_t sweep_all_corners = 7;
// The entry of a box set aside since the build, left in its cell.
constexpr uint32_t sweep_unfiled = std::numeric_limits<uint32_t>::max();

int entry_rank(uint32_t entry)
{
    return static_cast<int>(entry / sweep_corner_span);
}

bool sweep_marked(const dynamic& o)
{
    return (o.coll_flags & COLL_COLLIDABLE) != 0;
}

bool sweep_filed(const dynamic& o)
{
    return sweep_marked(o) || o.status == STATUS_ACTIVE;
}

// Lists filed by slot (cells, or boxes' partners) count each slot's entries at the next slot's
// start; this turns the counts into the starts and gives the total.
int sweep_counts_to_starts(std::vector<int>& start)
{
    for (std::size_t k = 0; k + 1 < start.size(); ++k)
        start[k + 1] += start[k];
    return start.back();
}

// Filing an entry at its slot's start moves that start on; once all are filed, each slot's start
// stands where the next one's began, and is moved back.
void sweep_starts_back(std::vector<int>& start)
{
    for (std::size_t k = start.size() - 1; k > 0; --k)
        start[k] = start[k - 1];
    start[0] = 0;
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
    unfiled_.clear();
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
    // The storage of the last build is written over; it grows only with the list.
    const std::size_t rank = building_count_++;
    if (rank == boxes_.size()) {
        boxes_.emplace_back();
        objects_.emplace_back();
        bounds_.emplace_back();
    }
    fill_box(rank, object);
}

void collision_sweep_boxes::finish_build()
{
    boxes_.resize(building_count_);
    objects_.resize(building_count_);
    bounds_.resize(building_count_);
    reserve_for_queries();
    if (seen_.size() < boxes_.size())
        seen_.resize(boxes_.size(), query_);
    lay_out_grid();
    file_boxes();
    find_partners();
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
    scratch_.reserve(n);
    spans_.reserve(2 * n);
    const auto most_cells = static_cast<std::size_t>(sweep_cells_per_box * static_cast<double>(n)) + 2;
    for (cell_file* file : {&pair_cells_, &beam_cells_}) {
        file->start.reserve(most_cells);
        file->entries.reserve(static_cast<std::size_t>(sweep_aside_cells) * n);
    }
    partner_start_.reserve(n + 1);
    pairs_.reserve(sweep_pairs_per_box * n);
    partners_.reserve(2 * sweep_pairs_per_box * n);
}

double collision_sweep_boxes::pair_grow(float radius) const
{
    return sweep_widest_reach * (radius + 0.5 * mines_) + sweep_box_margin;
}

// The box's pair and beam boxes, and for a marked one the bounds of its path.
void collision_sweep_boxes::fill_box(std::size_t rank, dynamic& object)
{
    sweep_box& box = boxes_[rank];
    objects_[rank] = &object;
    box.marked = sweep_marked(object);
    if (box.marked)
        bounds_[rank] = collision_bounds_of(collision_path_of(object));
    const double grow = pair_grow(object.radius);
    const double beam_grow = collision_beam_margin * object.radius;
    const double from[3] = {object.sweep_from.x, object.sweep_from.y, object.sweep_from.z};
    const double to[3] = {object.prev_pos.x, object.prev_pos.y, object.prev_pos.z};
    for (int axis = 0; axis < 3; ++axis) {
        const double low = std::min(from[axis], to[axis]);
        const double high = std::max(from[axis], to[axis]);
        box.pair_low[axis] = low - grow;
        box.pair_high[axis] = high + grow;
        box.beam_low[axis] = low - beam_grow;
        box.beam_high[axis] = high + beam_grow;
    }
    box.radius = object.radius;
    box.never_wide = collision_never_wide(object);
    box.aside = false;
}

// Cells sized by the median box, along the axes the centres spread over; coarser when
// that would make too many cells.
void collision_sweep_boxes::lay_out_grid()
{
    const std::size_t n = boxes_.size();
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
        scratch_[i] = std::max(
            {b.pair_high[0] - b.pair_low[0], b.pair_high[1] - b.pair_low[1], b.pair_high[2] - b.pair_low[2]});
    }
    std::nth_element(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(m / 2), scratch_.end());
    double size = std::isfinite(scratch_[m / 2]) ? std::max(sweep_cell_boxes * scratch_[m / 2], sweep_box_margin) : sweep_box_margin;
    double spread[3] = {};
    const std::size_t low_k = m / sweep_spread_outliers;
    const std::size_t high_k = m - 1 - low_k;
    for (int axis = 0; axis < 3; ++axis) {
        for (std::size_t i = 0; i < m; ++i)
            scratch_[i] = 0.5 * (boxes_[i * stride].pair_low[axis] + boxes_[i * stride].pair_high[axis]);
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

// Each box goes into the cells it covers (ranks ascending in every cell), or aside when its pair
// box covers too many: the marked ones by their pair boxes, every one by its beam box.
void collision_sweep_boxes::file_boxes()
{
    const std::size_t n = boxes_.size();
    const auto cell_count = static_cast<std::size_t>(cells_[0]) * cells_[1] * cells_[2];
    pair_cells_.start.assign(cell_count + 1, 0);
    beam_cells_.start.assign(cell_count + 1, 0);
    aside_.clear();
    spans_.resize(2 * n);
    for (std::size_t k = 0; k < n; ++k) {
        sweep_box& b = boxes_[k];
        cell_span& pair = spans_[2 * k];
        cell_span& beam = spans_[2 * k + 1];
        cell_range(b.pair_low, b.pair_high, pair.low, pair.high);
        long covered = 1;
        for (int axis = 0; axis < 3; ++axis)
            covered *= pair.high[axis] - pair.low[axis] + 1;
        b.aside = covered > sweep_aside_cells;
        if (b.aside) {
            aside_.push_back(static_cast<int>(k));
            continue;
        }
        cell_range(b.beam_low, b.beam_high, beam.low, beam.high);
        if (b.marked)
            count_in_cells(pair_cells_, pair);
        count_in_cells(beam_cells_, beam);
    }
    for (cell_file* file : {&pair_cells_, &beam_cells_})
        file->entries.resize(static_cast<std::size_t>(sweep_counts_to_starts(file->start)));
    for (std::size_t k = 0; k < n; ++k) {
        const sweep_box& b = boxes_[k];
        if (b.aside)
            continue;
        const auto rank = static_cast<uint32_t>(k);
        if (b.marked)
            append_to_cells(pair_cells_, spans_[2 * k], rank, b.pair_low, b.pair_high);
        append_to_cells(beam_cells_, spans_[2 * k + 1], rank, b.beam_low, b.beam_high);
    }
    sweep_starts_back(pair_cells_.start);
    sweep_starts_back(beam_cells_.start);
}

// Counts an entry for each cell the span covers, at the start of the cell after it.
void collision_sweep_boxes::count_in_cells(cell_file& file, const cell_span& at) const
{
    each_cell(at, [&file](std::size_t c, uint32_t) { ++file.start[c + 1]; });
}

// Files the box from low to high after the entries filed in its cells so far: boxes filed in rank
// order stay in order.
void collision_sweep_boxes::append_to_cells(cell_file& file, const cell_span& at, uint32_t rank,
                                            const double (&low)[3], const double (&high)[3]) const
{
    cell_entry entry;
    sweep_float_box(low, high, entry.low, entry.high);
    const uint32_t first = rank * sweep_corner_span;
    each_cell(at, [&file, &entry, first](std::size_t c, uint32_t corner) {
        entry.entry = first + corner;
        file.entries[static_cast<std::size_t>(file.start[c]++)] = entry;
    });
}

// Marks the box's entries in the cells it was filed in as no longer filed; the cells keep their
// order and their starts.
void collision_sweep_boxes::unfile(cell_file& file, const cell_span& was, int rank)
{
    each_cell(was, [&file, rank](std::size_t c, uint32_t) {
        const auto first = file.entries.begin() + file.start[c];
        const auto last = file.entries.begin() + file.start[c + 1];
        const auto at = std::find_if(first, last, [rank](const cell_entry& e) {
            return e.entry != sweep_unfiled && entry_rank(e.entry) == rank;
        });
        if (at != last)
            at->entry = sweep_unfiled;
    });
}

// Every pair of marked boxes in the cells whose pair boxes overlap, found once: in the cell that
// holds the low corner of the cells both cover. Each box's partners are then listed in list order.
void collision_sweep_boxes::find_partners()
{
    pairs_.clear();
    const std::size_t cell_count = pair_cells_.start.size() - 1;
    for (std::size_t c = 0; c < cell_count; ++c)
        pair_cell(static_cast<std::size_t>(pair_cells_.start[c]), static_cast<std::size_t>(pair_cells_.start[c + 1]));
    list_partners();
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

// Each box's partners, in list order.
void collision_sweep_boxes::list_partners()
{
    const std::size_t n = boxes_.size();
    partner_start_.assign(n + 1, 0);
    for (const auto& [a, b] : pairs_) {
        ++partner_start_[static_cast<std::size_t>(a) + 1];
        ++partner_start_[static_cast<std::size_t>(b) + 1];
    }
    partners_.resize(static_cast<std::size_t>(sweep_counts_to_starts(partner_start_)));
    for (const auto& [a, b] : pairs_) {
        partners_[static_cast<std::size_t>(partner_start_[static_cast<std::size_t>(a)]++)] = b;
        partners_[static_cast<std::size_t>(partner_start_[static_cast<std::size_t>(b)]++)] = a;
    }
    sweep_starts_back(partner_start_);
    for (std::size_t k = 0; k < n; ++k)
        std::sort(partners_.begin() + partner_start_[k], partners_.begin() + partner_start_[k + 1]);
}

// Both boxes start at or before the cell on every axis, so the cell is the low corner of those
// both cover where on each axis one of them starts: no other cell that holds both passes this.
void collision_sweep_boxes::pair_cell(std::size_t first, std::size_t last)
{
    for (std::size_t i = first; i < last; ++i) {
        const cell_entry& e = pair_cells_.entries[i];
        for (std::size_t j = i + 1; j < last; ++j) {
            const cell_entry& f = pair_cells_.entries[j];
            if (((e.entry | f.entry) & sweep_all_corners) != sweep_all_corners
                || !sweep_pairs_overlap(e.low, e.high, f.low, f.high))
                continue;
            const int a_rank = entry_rank(e.entry);
            const int b_rank = entry_rank(f.entry);
            const sweep_box& a = boxes_[static_cast<std::size_t>(a_rank)];
            const sweep_box& b = boxes_[static_cast<std::size_t>(b_rank)];
            if (sweep_pairs_overlap(a.pair_low, a.pair_high, b.pair_low, b.pair_high) && !out_of_reach(a_rank, b_rank))
                pairs_.emplace_back(a_rank, b_rank);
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

const dynamic* collision_sweep_boxes::partnered_ahead(std::size_t places) const
{
    const std::size_t k = cursor_ + places;
    return k < objects_.size() && partner_start_[k + 1] != partner_start_[k] ? objects_[k] : nullptr;
}

// The box of an entry of the cells the query covers turns most away, in single precision, when it
// does not overlap the `query`; `test` decides on the box itself.
template <class Test>
void collision_sweep_boxes::collect(const cell_file& file, const int (&from)[3], const int (&to)[3],
                                    const quick_box& query, Test test)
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
                const auto last = static_cast<std::size_t>(file.start[c + 1]);
                for (auto i = static_cast<std::size_t>(file.start[c]); i < last; ++i) {
                    const cell_entry& other = file.entries[i];
                    if (other.entry == sweep_unfiled || !sweep_pairs_overlap(query.low, query.high, other.low, other.high))
                        continue;
                    const int k = entry_rank(other.entry);
                    if ((!one_cell && seen_[static_cast<std::size_t>(k)] == query_))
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
    if (box.aside || !box.marked) {
        int from[3];
        int to[3];
        cell_range(box.pair_low, box.pair_high, from, to);
        quick_box query;
        sweep_float_box(box.pair_low, box.pair_high, query.low, query.high);
        collect(pair_cells_, from, to, query, test);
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
    collect(beam_cells_, from, to, query, [&low, &high](const sweep_box& other, int) {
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
    const auto k = static_cast<std::size_t>(rank);
    // Its cells' entries and the partners found at the build no longer hold: from now on it is
    // met by every query, kept in list order as the ranks found in a cell are.
    if (!boxes_[k].aside) {
        if (boxes_[k].marked)
            unfile(pair_cells_, spans_[2 * k], rank);
        unfile(beam_cells_, spans_[2 * k + 1], rank);
        aside_.insert(std::lower_bound(aside_.begin(), aside_.end(), rank), rank);
    }
    fill_box(k, *objects_[k]);
    boxes_[k].aside = true;
}
