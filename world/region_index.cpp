#include "world/region_index.h"

#include <algorithm>
#include <cmath>

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "world/attachments.h"
#include "world/collision_lookahead.h"

uint32_t region_list_edits = 0;
region_index pass_region_index;

namespace {

// The grid has about this many objects per cell.
constexpr double index_objects_per_cell = 2.0;
// The spread is taken between these shares of the places, so a few far objects do not stretch
// the grid; they fall in its edge cells.
constexpr std::size_t index_spread_outliers = 20;  // one in 20 at each end
// Cells are never smaller than this, nor more than this many along an axis.
constexpr double index_least_cell = 1.0;
constexpr int index_most_cells_along = 1024;
// A layout has at least this many cells to choose from: two along each axis.
constexpr std::size_t index_fewest_cells = 8;
// At most about this many places are looked at to lay out the grid.
constexpr std::size_t index_layout_sample = 256;
// Cells grow by this factor while there are too many of them.
constexpr double index_cell_growth = 1.25;
// Spreads object addresses over the hash table.
constexpr uint64_t index_hash_factor = 0x9E3779B97F4A7C15ULL;
// Keeps a ring's bound on the safe side of rounding.
constexpr double index_rounding_margin = 1.0;
// Far out along a ray the rounding of the caster's test grows with the distance: this share of the
// reach is added to the margin.
constexpr double index_ray_rounding_share = 1.0e-6;
// A grid is laid out again after this many passes over an unchanged list, as the objects spread.
constexpr int index_most_reuses = 32;

bool index_finite(const vec3d& at)
{
    return std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z);
}

double index_coordinate(const vec3d& at, int axis)
{
    return axis == 0 ? at.x : axis == 1 ? at.y : at.z;
}

// An object's size for the bounds of the searches: a ray's caster tests the radius squared, and
// a radius that is not a number fails no test.
double index_size(const dynamic& object)
{
    const double radius = object.radius;
    return std::isnan(radius) ? HUGE_VAL : std::fabs(radius);
}

double index_ray_margin(double reach)
{
    return index_rounding_margin + index_ray_rounding_share * reach;
}

double index_square(const vec3d& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

void index_walk_list(region& where, region_search& searcher)
{
    int rank = 0;
    for (dynamic* o = where.objects; o != nullptr; o = o->next)
        searcher.visit(*o, rank++);
}

}  // namespace

void region_index::open(region& where)
{
    open_ = true;
    stale_ = true;
    if (built_ && current(where) && reused_ < index_most_reuses) {
        ++reused_;
        return;
    }
    filed_region_ = &where;
    built_ = false;
}

void region_index::build(region& where)
{
    filed_region_ = &where;
    built_ = true;
    stale_ = false;
    reused_ = 0;
    filed_count_ = where.object_count;
    filed_head_ = where.objects;
    filed_tail_ = nullptr;
    filed_edits_ = region_list_edits;
    largest_radius_ = 0.0;
    std::size_t count = 0;
    for (dynamic* o = where.objects; o != nullptr; o = o->next) {
        // The last build's entries, overwritten as the walk goes, tell which records come next.
        const std::size_t ahead = count + collision_fetch_distance;
        collision_fetch(ahead < entries_.size() ? entries_[ahead].object : nullptr, *o, o->next, o->radius, o->pos);
        filed_tail_ = o;
        const index_entry entry{o, -1, -1, -1};
        if (count < entries_.size())
            entries_[count] = entry;
        else
            entries_.push_back(entry);
        ++count;
        largest_radius_ = std::max(largest_radius_, index_size(*o));
    }
    entries_.resize(count);
    hash_entries();
    lay_out_grid();
    // The most cells a layout of this many objects makes, so that the cells are not allocated
    // again while the region's count stays.
    cell_head_.reserve(static_cast<std::size_t>(static_cast<double>(entries_.size()) / index_objects_per_cell) + index_fewest_cells);
    cell_head_.assign(static_cast<std::size_t>(cells_[0]) * cells_[1] * cells_[2], -1);
    aside_head_ = -1;
    // Filed from the tail, so that each cell lists its objects in list order.
    for (std::size_t k = entries_.size(); k > 0; --k) {
        const int e = static_cast<int>(k - 1);
        link(e, cell_of(entries_[k - 1].object->pos));
    }
}

// The grid is kept for the next pass over the same list.
void region_index::close()
{
    open_ = false;
}

// Each object goes to the cell of its place now; the layout and the entries stay.
void region_index::refresh()
{
    stale_ = false;
    largest_radius_ = 0.0;
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        const dynamic& object = *entries_[k].object;
        largest_radius_ = std::max(largest_radius_, index_size(object));
        const int cell = cell_of(object.pos);
        if (cell == entries_[k].cell)
            continue;
        unlink(static_cast<int>(k));
        link(static_cast<int>(k), cell);
    }
}

bool region_index::current(const region& where) const
{
    return filed_region_ == &where && built_ && filed_edits_ == region_list_edits && where.object_count == filed_count_ &&
        where.objects == filed_head_ && (filed_tail_ == nullptr || filed_tail_->next == nullptr);
}

// Cells that hold about index_objects_per_cell objects each over the spread of the places, along
// the axes the places spread over.
void region_index::lay_out_grid()
{
    cell_size_ = index_least_cell;
    cells_per_unit_ = 1.0 / index_least_cell;
    std::fill(std::begin(cells_), std::end(cells_), 1);
    std::fill(std::begin(origin_), std::end(origin_), 0.0);
    double spread[3] = {};
    // A sample of the places tells the spread well enough.
    const std::size_t stride = std::max<std::size_t>(1, entries_.size() / index_layout_sample);
    for (int axis = 0; axis < 3; ++axis) {
        scratch_.clear();
        for (std::size_t k = 0; k < entries_.size(); k += stride) {
            const vec3d& at = entries_[k].object->pos;
            if (index_finite(at))
                scratch_.push_back(index_coordinate(at, axis));
        }
        if (scratch_.empty())
            return;
        const std::size_t m = scratch_.size();
        const std::size_t low_k = m / index_spread_outliers;
        const std::size_t high_k = m - 1 - low_k;
        std::nth_element(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(low_k), scratch_.end());
        origin_[axis] = scratch_[low_k];
        std::nth_element(scratch_.begin() + static_cast<std::ptrdiff_t>(low_k),
                         scratch_.begin() + static_cast<std::ptrdiff_t>(high_k), scratch_.end());
        // A spread too wide for a number leaves the axis a single cell.
        const double extent = scratch_[high_k] - origin_[axis];
        spread[axis] = std::isfinite(extent) ? extent : 0.0;
    }
    const double most_cells = static_cast<double>(entries_.size()) / index_objects_per_cell + 1.0;
    auto cells_along = [&spread](int axis, double size) {
        return std::min(std::floor(spread[axis] / size) + 1.0, static_cast<double>(index_most_cells_along));
    };
    auto cell_count = [&cells_along](double size) {
        return cells_along(0, size) * cells_along(1, size) * cells_along(2, size);
    };
    double size = std::max({spread[0], spread[1], spread[2], index_least_cell});
    while (size / index_cell_growth >= index_least_cell && cell_count(size / index_cell_growth) <= most_cells)
        size /= index_cell_growth;
    cell_size_ = size;
    cells_per_unit_ = 1.0 / size;
    for (int axis = 0; axis < 3; ++axis)
        cells_[axis] = static_cast<int>(cells_along(axis, size));
}

int region_index::axis_cell(double at, int axis) const
{
    // Places beyond the grid fall in its edge cells. The product may round across a cell's edge
    // where the quotient would not: the searches' bounds keep a margin for that.
    const double t = (at - origin_[axis]) * cells_per_unit_;
    if (!(t > 0.0))
        return 0;
    if (t >= static_cast<double>(cells_[axis] - 1))
        return cells_[axis] - 1;
    return static_cast<int>(t);
}

int region_index::cell_of(const vec3d& at) const
{
    if (!index_finite(at))
        return -1;
    return (axis_cell(at.z, 2) * cells_[1] + axis_cell(at.y, 1)) * cells_[0] + axis_cell(at.x, 0);
}

void region_index::link(int entry, int cell)
{
    int& head = cell < 0 ? aside_head_ : cell_head_[static_cast<std::size_t>(cell)];
    index_entry& e = entries_[static_cast<std::size_t>(entry)];
    e.cell = cell;
    e.prev = -1;
    e.next = head;
    if (head >= 0)
        entries_[static_cast<std::size_t>(head)].prev = entry;
    head = entry;
}

void region_index::unlink(int entry)
{
    const index_entry& e = entries_[static_cast<std::size_t>(entry)];
    if (e.prev >= 0)
        entries_[static_cast<std::size_t>(e.prev)].next = e.next;
    else
        (e.cell < 0 ? aside_head_ : cell_head_[static_cast<std::size_t>(e.cell)]) = e.next;
    if (e.next >= 0)
        entries_[static_cast<std::size_t>(e.next)].prev = e.prev;
}

std::size_t region_index::slot_of(const dynamic* object) const
{
    // Fibonacci hashing of the address; the table's size is a power of two.
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
    return static_cast<std::size_t>((bits * index_hash_factor) >> 32) & (slots_.size() - 1);
}

void region_index::hash_entries()
{
    std::size_t size = 16;
    while (size < 2 * entries_.size())
        size *= 2;
    slots_.assign(size, -1);
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        std::size_t slot = slot_of(entries_[k].object);
        while (slots_[slot] >= 0)
            slot = (slot + 1) & (slots_.size() - 1);
        slots_[slot] = static_cast<int>(k);
    }
}

int region_index::entry_of(const dynamic& object, int rank) const
{
    if (rank >= 0 && static_cast<std::size_t>(rank) < entries_.size() &&
        entries_[static_cast<std::size_t>(rank)].object == &object)
        return rank;
    for (std::size_t slot = slot_of(&object); slots_[slot] >= 0; slot = (slot + 1) & (slots_.size() - 1)) {
        if (entries_[static_cast<std::size_t>(slots_[slot])].object == &object)
            return slots_[slot];
    }
    return -1;
}

void region_index::refile(const dynamic& object, int rank)
{
    const int entry = entry_of(object, rank);
    if (entry < 0)
        return;
    largest_radius_ = std::max(largest_radius_, index_size(object));
    const int cell = cell_of(object.pos);
    if (cell == entries_[static_cast<std::size_t>(entry)].cell)
        return;
    unlink(entry);
    link(entry, cell);
}

void region_index::moved(const dynamic& object, int rank)
{
    // A stale grid files every object at the first search.
    if (!open_ || !built_ || stale_ || object.region != filed_region_)
        return;
    refile(object, rank);
    for (const attach_node* node = object.attached; node != nullptr; node = node->next) {
        if (node->object != nullptr)
            refile(*node->object, -1);
    }
    if (object.towing != nullptr)
        refile(*object.towing, -1);
}

void region_index::visit_cell(int head, region_search& searcher)
{
    for (int e = head; e >= 0; e = entries_[static_cast<std::size_t>(e)].next)
        searcher.visit(*entries_[static_cast<std::size_t>(e)].object, e);
}

// The cells whose largest distance along an axis from the centre's cell is `ring`.
void region_index::visit_ring(const int (&at)[3], int ring, region_search& searcher)
{
    const int z_from = std::max(at[2] - ring, 0);
    const int z_to = std::min(at[2] + ring, cells_[2] - 1);
    const int y_from = std::max(at[1] - ring, 0);
    const int y_to = std::min(at[1] + ring, cells_[1] - 1);
    for (int z = z_from; z <= z_to; ++z) {
        for (int y = y_from; y <= y_to; ++y) {
            const bool face = std::abs(z - at[2]) == ring || std::abs(y - at[1]) == ring;
            const int step = face ? 1 : 2 * ring;
            for (int x = at[0] - ring; x <= at[0] + ring; x += step) {
                if (x < 0 || x >= cells_[0])
                    continue;
                visit_cell(cell_head_[static_cast<std::size_t>((z * cells_[1] + y) * cells_[0] + x)], searcher);
            }
        }
    }
}

bool region_index::filing(const region& where) const
{
    return open_ && filed_region_ == &where;
}

void region_index::prepare(region& where)
{
    if (!current(where))
        build(where);
    else if (stale_)
        refresh();
}

void region_index::search(region& where, const vec3d& centre, region_search& searcher)
{
    prepare(where);
    visit_cell(aside_head_, searcher);
    int at[3];
    for (int axis = 0; axis < 3; ++axis)
        at[axis] = axis_cell(index_coordinate(centre, axis), axis);
    int last_ring = 0;
    for (int axis = 0; axis < 3; ++axis)
        last_ring = std::max({last_ring, at[axis], cells_[axis] - 1 - at[axis]});
    // Every object of ring r lies at least r - 1 cells from the centre along some axis.
    for (int ring = 0; ring <= last_ring; ++ring) {
        const double hull = (ring - 1) * cell_size_ - largest_radius_;
        if (ring > 0 && hull > searcher.reach() + index_rounding_margin)
            return;
        visit_ring(at, ring, searcher);
    }
}

// The cells from `low` to `high` along each axis.
void region_index::visit_box(const int (&low)[3], const int (&high)[3], region_search& searcher)
{
    for (int z = low[2]; z <= high[2]; ++z) {
        for (int y = low[1]; y <= high[1]; ++y) {
            for (int x = low[0]; x <= high[0]; ++x)
                visit_cell(cell_head_[static_cast<std::size_t>((z * cells_[1] + y) * cells_[0] + x)], searcher);
        }
    }
}

// Where cell `edge` - 1 ends and cell `edge` begins along the axis; the edge cells reach out to
// infinity, as places beyond the grid fall in them.
double region_index::cell_edge(int axis, int edge) const
{
    if (edge <= 0)
        return -HUGE_VAL;
    if (edge >= cells_[axis])
        return HUGE_VAL;
    return origin_[axis] + edge * cell_size_;
}

// The axis the ray runs along most of those cut into more than one cell, so that each slab across
// it meets few cells; an axis of one cell is one slab, taken when the ray runs along no other.
int region_index::ray_axis(const double (&unit)[3]) const
{
    int best = 0;
    double best_score = -1.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double along = std::fabs(unit[axis]);
        const double score = along + (cells_[axis] > 1 && along > 0.0 ? 2.0 : 0.0);
        if (score > best_score) {
            best = axis;
            best_score = score;
        }
    }
    return best;
}

// How far off the ray the centre of an object the caster's test lets pass may lie, within the
// reach: its radius, and more far out when the direction is longer than a unit.
double region_index::ray_width(double reach, double stretch) const
{
    return std::sqrt(largest_radius_ * largest_radius_ + stretch * reach * reach) + index_ray_margin(reach);
}

void region_index::search_ray(region& where, const vec3d& from, const vec3d& direction, region_search& searcher)
{
    prepare(where);
    // An object at a place that is not a number passes the caster's tests wherever the ray runs,
    // and what is met after it then depends on list order: such a region is walked in list order.
    if (aside_head_ >= 0) {
        index_walk_list(where, searcher);
        return;
    }
    const double square = index_square(direction);
    const double scale = std::sqrt(square);
    const double unit[3] = {direction.x / scale, direction.y / scale, direction.z / scale};
    const double start[3] = {from.x, from.y, from.z};
    // With the direction longer than a unit, the test passes a centre u along the ray and w off it
    // while w^2 <= radius^2 + stretch u^2.
    const double stretch = std::max(square - 1.0, 0.0);
    const int along = ray_axis(unit);
    const int step = unit[along] > 0.0 ? 1 : -1;
    const double per_along = 1.0 / unit[along];
    double reach = searcher.reach();
    double margin = index_ray_margin(reach);
    double width = ray_width(reach, stretch);
    // The slabs in the ray's order, from the first that may hold a centre: one may lie behind the
    // start by the width, and by the margin of the test's sign.
    const int first_slab = axis_cell(start[along] - step * (width + margin), along);
    for (int slab = first_slab; slab >= 0 && slab < cells_[along]; slab += step) {
        // The reach may have shrunk with the objects met.
        if (searcher.reach() != reach) {
            reach = searcher.reach();
            margin = index_ray_margin(reach);
            width = ray_width(reach, stretch);
        }
        // The part of the ray whose points lie within `width` of the slab along its axis.
        const double near_face = cell_edge(along, step > 0 ? slab : slab + 1) - step * width;
        const double far_face = cell_edge(along, step > 0 ? slab + 1 : slab) + step * width;
        const double first = (near_face - start[along]) * per_along;
        if (first > reach + margin)
            return;
        const double last = (far_face - start[along]) * per_along;
        const double part[2] = {std::max(first, -margin), std::min(last, reach + margin)};
        if (part[1] < part[0])
            continue;
        int low[3];
        int high[3];
        for (int axis = 0; axis < 3; ++axis) {
            const double a = start[axis] + unit[axis] * part[0];
            const double b = start[axis] + unit[axis] * part[1];
            low[axis] = axis == along ? slab : axis_cell(std::min(a, b) - width, axis);
            high[axis] = axis == along ? slab : axis_cell(std::max(a, b) + width, axis);
        }
        visit_box(low, high, searcher);
    }
}

void search_region_objects(region& where, const vec3d& centre, region_search& searcher)
{
    // From a place that is not a number every distance is one, and only list order is left.
    if (pass_region_index.filing(where) && index_finite(centre)) {
        pass_region_index.search(where, centre, searcher);
        return;
    }
    index_walk_list(where, searcher);
}

void search_region_ray(region& where, const vec3d& from, const vec3d& direction, region_search& searcher)
{
    // A ray from a place that is not a number, along no direction (or one whose length is not a
    // number), or of a reach without end gives the grid no bound: the whole list is walked.
    const double square = index_square(direction);
    const bool bounded =
        index_finite(from) && std::isfinite(square) && square > 0.0 && std::isfinite(searcher.reach());
    if (pass_region_index.filing(where) && bounded) {
        pass_region_index.search_ray(where, from, direction, searcher);
        return;
    }
    index_walk_list(where, searcher);
}
