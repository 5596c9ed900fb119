/*
 * Puts an object down at a transporter exit and sends its followers after it. The traveller is
 * moved, taken off its support and given its own wait; then the active objects that have it as
 * leader get the destination as wander point and a staggered wait.
 */
#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "sound/frame_sound.h"

namespace {

constexpr int transporter_person_slot = 66;
constexpr double transporter_step_back = 3.0;
// The player waits this long before the next use; followers come through one by one.
constexpr int32_t transporter_player_wait_ms = 300000;
constexpr int32_t transporter_follower_step_ms = 2000;

}  // namespace

void dynamic::use_transporter(const dynamic* destination, const vec3d& p)
{
    transport_delay = 0;
    // The object comes out three units short of p along its own nose: with p at x = 10 and the
    // nose along +x, it stands at x = 7.
    vec3d nose;
    frame3d_get_column(nose, orient, 0);
    vec3d behind;
    vec3d_scale(behind, nose, static_cast<float>(transporter_step_back));
    vec3d_sub(behind, p, behind);
    prev_pos = behind;
    motion_vec_a = behind;
    set_position(behind);
    leave_support();
    play_sound("TRANSPORTER.WAV", nullptr, this, 0, 1.0f, 0);

    if (this == &craft_slots[transporter_person_slot] && debug_log == nullptr && !cheats_enabled)
        transport_delay = transporter_player_wait_ms;

    if (region == nullptr || destination == nullptr)
        return;
    // Grows only for followers that pass the test, so the third gets 6000 ms however many objects
    // were skipped.
    int32_t wait = 0;
    for (dynamic* other = region->objects; other != nullptr; other = other->next) {
        if (other == this || other == player_craft || other->leader != this || other->status != STATUS_ACTIVE ||
            other->disabled != 0)
            continue;
        wait += transporter_follower_step_ms;
        other->wander_point = destination->pos;
        other->transport_delay = wait;
    }
}
