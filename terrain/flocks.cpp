/*
 * Moves and draws flocks of ground, air and water animals around the view. Each frame
 * pte2DrawFlocks advances the models, lets pte2UpdateFlocks place, steer and pack the visible
 * members into the first slots, and draws that many slots. Positions are relative to the view's
 * cell, so they are shifted whenever that cell changes. The near tests leave the side to turn to
 * in flock_turn_sign, which the step reads right after. pte2InitFlocks clears the model pointers
 * without deleting anything, so it must run while no models exist; pte2ShutdownFlocks deletes them
 * and then frees the list.
 */
#include "terrain/flocks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/random.h"
#include "core/random_float.h"
#include "model/dv_model.h"
#include "platform/sys/timer.h"
#include "render/gfx.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_vegetation_lists.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_passes.h"
#include "terrain/terrain_patches.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_window.h"
#include "terrain/vegetation_tile.h"
#include "terrain/trees.h"

// Slots are not tied to a flock: each update hands them out again from 0 and sets the flock
// pointer.
flock_member flock_members[flock_slot_count];
flock_ground_member flock_ground_members[flock_slot_count];
// Restarted at 0 by each update and filled as members move, so an animal is tested only against
// those handled before it in the same frame.
int flock_ground_member_count = 0;
int flock_last_cell_u = 0;
int flock_last_cell_v = 0;
uint8_t flocks_on = 1;
// The value 0 means that no frame has been timed yet.
uint32_t flock_last_time = 0;
int flock_half_range = 1600;
// Overwritten from each flock as the update reaches it; this initial value serves the first
// scatter.
int flock_range = 3200;
float flock_turn_sign = 1.0f;

namespace {

constexpr float flocks_lowest_flight = 5.0f;
constexpr float flocks_highest_swim = -5.0f;
constexpr float flocks_avoid_turn = 50.0f;
constexpr float flocks_avoid_decay = 10.0f;
constexpr int flocks_highest_patch_ground = 31;
// A dim grey ambient under the vegetation light.
constexpr int32_t flocks_ambient = 0x3F3F3F3F;

// One correction is enough because a heading changes by far less than a full turn per step: -5
// becomes 355 and 365 becomes 5. Exactly 360 is left as it is.
float flocks_wrap_heading(float heading)
{
    if (heading < 0.0f)
        return heading + 360.0f;
    return heading > 360.0f ? heading - 360.0f : heading;
}

// The random walk of the turn rate: a step either way now and then, a pull towards 0, a clamp.
void flocks_walk_turn(flock_member& member, int chance, float limit)
{
    // Each test makes its own draw, so a step up and a step down can both happen in one call. With
    // chance 90 each comes about once in 90 calls.
    if (game_rand() % chance == 1)
        member.turn_rate += 1.0f;
    if (game_rand() % chance == 2)
        member.turn_rate -= 1.0f;
    if (game_rand() % 200 == 3) {
        // The rate moves in whole steps from 0, so a rate of 1 drops to 0 and the second test does
        // not push it back.
        if (member.turn_rate > 0.0f)
            member.turn_rate -= 1.0f;
        if (member.turn_rate < 0.0f)
            member.turn_rate += 1.0f;
    }
    member.turn_rate = std::fmax(-limit, std::fmin(limit, member.turn_rate));
}

// One step along the heading; ground animals turn from trees and, moving half a step, from each
// other, and their turn decays.
void flocks_step(flock_member& member)
{
    // Heading 0 points along u and 90 along v. The speed is the distance covered per call, not per
    // second.
    const float radians = member.heading * std::numbers::pi_v<float> / 180.0f;
    const float du = std::cos(radians) * member.speed;
    const float dv = std::sin(radians) * member.speed;
    if (member.flock->kind != flock_ground) {
        member.u += du;
        member.v += dv;
        return;
    }
    float share = 1.0f;
    // The test is made at the place the animal is about to reach. A tree only starts a turn and
    // the full step is still taken.
    if (pte2TreeNear(member.u + du, member.v + dv, du, dv, 2.0f)) {
        member.avoid = flock_turn_sign * flocks_avoid_turn;
    } else if (pte2FlockMemberNear(member.u + du, member.v + dv, du, dv, 2.0f, member.heading)) {
        member.avoid = flock_turn_sign * flocks_avoid_turn;
        share = 0.5f;
    }
    member.u += du * share;
    member.v += dv * share;
    // Decay begins in the step that sets the turn, so 50 is already 40 at the next steering. At a
    // hundredth each, the remaining 40, 30, 20 and 10 add up to a turn of one degree. The
    // multiples of 10 end exactly on 0.
    if (member.avoid > 0.0f)
        member.avoid -= flocks_avoid_decay;
    else if (member.avoid < 0.0f)
        member.avoid += flocks_avoid_decay;
}

// Water flocks live only while the view is at or below height 0, the others only while it is
// above.
bool flocks_active(const pte_flock_list_entry& flock)
{
    return flock.kind == flock_water ? view_height <= 0.0f : view_height > 0.0f;
}

// The member's place is relative to the view's cell, so the cell's origin is added before asking
// for the height.
float flocks_ground_at(const flock_member& member)
{
    return pte2HeightAt(view_cell_u * pte_cell_size + member.u, view_cell_v * pte_cell_size + member.v);
}

// Keeps each kind in its element: ground animals on dry, low ground, birds up, fish down.
void flocks_keep_height(flock_member& member, bool high_ground)
{
    switch (member.flock->kind) {
    case flock_ground:
        member.height = flocks_ground_at(member);
        // Set either way on each call, so a hidden ground animal shows again once its place allows
        // it. The other kinds keep the visibility given at placement.
        member.visible = !high_ground && member.height >= 0.0f ? 1 : 0;
        break;
    case flock_air:
        // A bird found too low gets a fresh height from 5 to 44, which spreads a flock instead of
        // lining it up on the limit.
        if (member.height < flocks_lowest_flight)
            member.height = static_cast<float>(game_rand() % 40) + flocks_lowest_flight;
        if (high_ground && member.height < view_ground + flock_high_altitude)
            member.height = view_ground + flock_high_altitude + static_cast<float>(game_rand() % 40);
        break;
    case flock_water:
        if (member.height > flocks_highest_swim)
            member.height = flocks_highest_swim - static_cast<float>(game_rand() % 40);
        break;
    default:
        break;
    }
}

bool flocks_high_ground()
{
    const terrain_window_buffers* const window = terrain.window_buffers;
    if (window == nullptr)
        return false;
    // Unset patches are skipped here, so high ground can be reported while part of the
    // surroundings is still unset.
    for (const int index : neighbour_patches) {
        if (index < 0 || index >= window->patch_count || window->patches[index] == nullptr)
            continue;
        if (window->patches[index]->base_ground > flocks_highest_patch_ground)
            return true;
    }
    return false;
}

struct flocks_offset {
    float u = 0.0f;
    float v = 0.0f;
};

// One member of the flock in slot s for this frame; true when it was drawn (took the slot).
bool flocks_member_pass(flock_member& member, const flock_member& leader, bool is_leader, bool high_ground,
                        bool cell_jump, const flocks_offset& offset, int slot)
{
    // The shift uses the cell of the last update, so the stored cell must not change until all
    // members have been through here.
    member.u += vegetation_cell_shift(flock_last_cell_u, view_abs_cell_u);
    member.v += vegetation_cell_shift(flock_last_cell_v, view_abs_cell_v);
    const float range = static_cast<float>(flock_range);
    const bool wrapped_u = vegetation_wrap(member.u, view_in_cell_u, range);
    const bool wrapped_v = vegetation_wrap(member.v, view_in_cell_v, range);
    // A wrapped member stands over different ground, so its height must be chosen again.
    if (wrapped_u || wrapped_v)
        member.needs_placement = 1;
    if (member.needs_placement != 0 || cell_jump)
        pte2PlaceFlockMember(member, *member.flock);
    // Must follow placement, which makes every member visible and may put a fish as high as 5 or
    // more; this corrects both.
    flocks_keep_height(member, high_ground);
    const bool ground = member.flock->kind == flock_ground;
    // A ground flock is carried off by one shared offset the first time it is handled, and again
    // after a cell jump, so its members stay together.
    if (ground && (member.relocated == 0 || cell_jump)) {
        member.u += offset.u;
        member.v += offset.v;
        member.relocated = 1;
    }
    // A hidden member is neither steered nor listed as an obstacle.
    if (member.visible == 0)
        return false;
    if (is_leader)
        pte2SteerFlockLeader(member);
    else
        pte2SteerFlockMember(member, leader);
    // Listed only after its own step, so an animal never finds itself as its neighbour.
    if (ground && flock_ground_member_count < flock_slot_count)
        flock_ground_members[flock_ground_member_count++] = {member.u, member.height, member.v, member.heading,
                                                            member.flock->model, slot};
    return true;
}

}  // namespace

void pte2InitFlocks()
{
    for (pte_flock_list_entry* flock = flock_list; flock != nullptr; flock = flock->next)
        flock->model = nullptr;
    // A draw over the whole range: a 15-bit draw taken modulo the range in thousandths would only
    // reach 32.767 units.
    for (flock_member& member : flock_members) {
        // Only a starting value, null for an empty list; the update assigns the real flock.
        member.flock = flock_list;
        member.u = random_float(static_cast<float>(flock_range));
        member.v = random_float(static_cast<float>(flock_range));
        member.heading = static_cast<float>(game_rand() % 360);
        member.height = 0.0f;
        member.needs_placement = 1;
        member.relocated = 0;
    }
}

// Chooses height and speed and clears the turn. The caller sets u and v first, since the height
// depends on the ground there.
void pte2PlaceFlockMember(flock_member& member, const pte_flock_list_entry& flock)
{
    const float g = flocks_ground_at(member);
    switch (flock.kind) {
    case flock_ground:
        member.height = g;
        break;
    case flock_air:
        member.height = g + static_cast<float>(flock.altitude) + static_cast<float>(game_rand() % 15);
        // The limit of 5 is absolute, but the replacement is measured from the ground.
        if (member.height < flocks_lowest_flight)
            member.height = g + flocks_lowest_flight;
        break;
    case flock_water:
        // The start height lies from 20 below the view to 19 above it, capped at 5. With the view
        // at -30 that is -50 to -11. If the ground is higher, the animal starts 5 above the
        // ground.
        member.height = std::fmin(view_height - 20.0f + static_cast<float>(game_rand() % 40), 5.0f);
        if (g > member.height)
            member.height = g + 5.0f;
        break;
    default:
        member.height = g + 0.5f + static_cast<float>(game_rand() % 200) / 100.0f;
        break;
    }
    member.needs_placement = 0;
    member.visible = 1;
    // At least 1, because a remainder by 0 is undefined when both speeds are equal. The speeds are
    // given in thousandths: 100 and 300 give steps from 0.1 to 0.299.
    const int spread = std::max(static_cast<int>(flock.highest_speed - flock.lowest_speed), 1);
    member.speed = (static_cast<float>(game_rand() % spread) + flock.lowest_speed) / 1000.0f;
    // A heading already chosen is kept, so an animal that wrapped goes on in the same direction.
    if (member.heading == 0.0f)
        member.heading = static_cast<float>(game_rand() % 360);
    member.turn_scale = flock.turn_scale;
    member.turn_rate = 0.0f;
    member.avoid = 0.0f;
}

void pte2SteerFlockLeader(flock_member& member)
{
    // The leader's rate stays within 9 and counts in thousandths times the flock's turn scale, so
    // its course bends slowly.
    flocks_walk_turn(member, 90, 9.0f);
    member.heading = flocks_wrap_heading(member.heading + member.avoid * 0.01f +
                                         member.turn_rate * 0.001f * member.turn_scale);
    flocks_step(member);
}

void pte2SteerFlockMember(flock_member& member, const flock_member& leader)
{
    flocks_walk_turn(member, 100, 900.0f);
    const bool ground = member.flock->kind == flock_ground;
    // Ground animals add the turn to their own heading and wander apart. Birds and fish take the
    // leader's heading of this frame, which was steered first, plus a deviation of at most 9
    // degrees (900 x 0.01) that does not build up.
    const float heading = ground ? member.heading + member.turn_rate * 0.01f + member.avoid * 0.01f
                                 : leader.heading + member.turn_rate * 0.01f;
    member.heading = flocks_wrap_heading(heading);
    flocks_step(member);
}

bool pte2TreeNear(float u, float v, float su, float sv, float radius)
{
    for (int i = 0; i < near_tree_count; ++i) {
        const float du = static_cast<float>(near_trees[i].u) - u;
        const float dv = static_cast<float>(near_trees[i].v) - v;
        // Written for each tree tested, so on true it belongs to the tree that was hit; on false
        // it means nothing. For a step (0.5, 0.1) and a tree at offset (2, 1) it is -1.
        flock_turn_sign = sv > dv || su < du ? -1.0f : 1.0f;
        // With the radius of 2 the steps pass in, a tree counts as near within 4 units.
        if (std::sqrt(du * du + dv * dv) < radius + 2.0f)
            return true;
    }
    return false;
}

bool pte2FlockMemberNear(float u, float v, float su, float sv, float radius, float heading)
{
    (void)su;
    (void)sv;
    for (int i = 0; i < flock_ground_member_count; ++i) {
        const flock_ground_member& other = flock_ground_members[i];
        const double du = other.u - u;
        const double dv = other.v - v;
        // The steps pass a radius of 2, so animals closer than 6 units count. The first one found
        // in slot order decides the turn, not the nearest.
        if (std::sqrt(du * du + dv * dv) >= radius + 4.0f)
            continue;
        if (heading < 90.0f && other.heading > 270.0f)
            flock_turn_sign = -1.0f;
        else if (heading > 270.0f && other.heading < 90.0f)
            flock_turn_sign = 1.0f;
        else
            flock_turn_sign = other.heading < heading ? 1.0f : -1.0f;
        return true;
    }
    return false;
}

int pte2UpdateFlocks(bool high_ground)
{
    const int jump_u = view_abs_cell_u - flock_last_cell_u;
    const int jump_v = view_abs_cell_v - flock_last_cell_v;
    // Moving one cell is handled by the shift; a jump such as from cell 10 to 12 places every
    // member anew.
    const bool cell_jump = jump_u < -1 || jump_u > 1 || jump_v < -1 || jump_v > 1;
    // Returning here leaves the last cell unchanged, so the distance travelled meanwhile is still
    // seen when a flock set appears again.
    if (current_flock_set == nullptr)
        return 0;
    flock_ground_member_count = 0;
    int slot = 0;
    for (int f = 0; f < current_flock_set->flock_count && slot < flock_slot_count; ++f) {
        pte_flock_list_entry& flock = *current_flock_set->flocks[f];
        flock_half_range = flock.half_range;
        flock_range = 2 * flock.half_range;
        if (!flocks_active(flock))
            continue;
        flocks_offset offset;
        // The leader stays the same for the whole flock, and it is handled first so that the
        // others can follow its new heading.
        const flock_member* leader = &flock_members[slot];
        for (int i = 0; i < flock.member_count && slot < flock_slot_count; ++i) {
            flock_member& member = flock_members[slot];
            member.flock = &flock;
            if (i == 0) {
                leader = &member;
                // One sign serves both directions, so a flock is moved diagonally: sign -1 with
                // draws of 20 and 70 gives (-120, -170).
                const float sign = game_rand() % 2 != 0 ? -1.0f : 1.0f;
                if (flock.kind == flock_ground && (member.relocated == 0 || cell_jump))
                    offset = {static_cast<float>(game_rand() % 100 + 100) * sign,
                              static_cast<float>(game_rand() % 100 + 100) * sign};
            }
            // Only drawn members advance the slot, so slots 0 to slot - 1 are the ones to draw.
            if (flocks_member_pass(member, *leader, i == 0, high_ground, cell_jump, offset, slot))
                ++slot;
        }
    }
    flock_last_cell_u = view_abs_cell_u;
    flock_last_cell_v = view_abs_cell_v;
    return slot;
}

namespace {

// Every listed flock's model, made on first need and playing its first track.
void flocks_make_model(pte_flock_list_entry& flock)
{
    // Safe to repeat: an existing model is kept, so its animation does not restart.
    if (flock.model != nullptr)
        return;
    const std::string file = std::string(flock.model_name) + ".3d";
    flock.model = new dvModel(file.c_str(), nullptr, false);
    flock.model->setAnimation(1, 1);
}

// The models move on whether or not a member is drawn this frame.
void flocks_animate()
{
    const uint32_t now = platform::system_time_ms();
    // The first frame counts as one millisecond instead of the whole time since the system
    // started. Later the unsigned difference stays right even when the timer wraps around.
    if (flock_last_time == 0)
        flock_last_time = now - 1;
    const float dt = static_cast<float>(now - flock_last_time) * 0.001f;
    flock_last_time = now;
    // This covers the whole list, not only the current set, so each listed flock has a model
    // before anything is drawn.
    for (pte_flock_list_entry* flock = flock_list; flock != nullptr; flock = flock->next) {
        flocks_make_model(*flock);
        flock->model->updateTransforms(dt);
    }
}

// Turned to its heading and carried to its place by the view's own translation.
void flocks_draw_member(const flock_member& member)
{
    // The world matrix holds only the rotation. The member's place is transformed into view space
    // and becomes the view's translation; v is negated because it runs against the z axis. The
    // view is pushed first, so the next member starts from the unchanged one.
    dvMatrix world;
    world.rotateY(member.heading + 90.0f);
    renderer->setWorldMatrix(world);
    renderer->pushView();
    dvMatrix view = renderer->viewMatrix();
    view.setTranslation(view.transform(dvVector(member.u, member.height, -member.v)));
    renderer->setViewMatrix(view);
    flocks_make_model(*member.flock);
    member.flock->model->draw(true, true, 2.0f, true, true);
    renderer->popView();
}

}  // namespace

void pte2DrawFlocks()
{
    if (flocks_on == 0 || renderer == nullptr)
        return;
    const bool high_ground = flocks_high_ground();
    // Runs before the test for a flock set, so the clock keeps going without one and no large time
    // step follows later.
    flocks_animate();
    pte2SetVegetationStates();
    if (current_flock_set == nullptr)
        return;
    renderer->pushState(RS_LIGHTING, 1);
    renderer->pushState(RS_SPECULARENABLE, 1);
    renderer->pushState(RS_AMBIENT, flocks_ambient);
    renderer->enableLight(vegetation_light, true);
    // The count must be taken from this call, because slots beyond it may hold members from
    // earlier frames.
    const int drawn = pte2UpdateFlocks(high_ground);
    for (int s = 0; s < drawn; ++s) {
        if (flock_members[s].flock != nullptr)
            flocks_draw_member(flock_members[s]);
    }
    renderer->enableLight(vegetation_light, false);
    renderer->popState(RS_AMBIENT);
    renderer->popState(RS_LIGHTING);
    renderer->popState(RS_SPECULARENABLE);
}

void pte2ShutdownFlocks()
{
    for (pte_flock_list_entry* flock = flock_list; flock != nullptr; flock = flock->next) {
        if (flock->model == nullptr)
            continue;
        flock->model->releaseMeshes();
        // The tree goes too, not only its meshes.
        delete flock->model;
        // The pointer is cleared after the delete, and the list is freed only after the loop,
        // which still reads its entries and their next pointers.
        flock->model = nullptr;
    }
    pte_free_flock_list();
}
