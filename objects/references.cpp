/*
 * Detaches an object from the records that point at it, and answers questions about its tow links,
 * guns, height and ownership. Dropping references goes through the craft slots, the tacops records
 * and then both lists of the object's own region, so it has to run while region is still set for
 * holders there to be reached. Ownership tests compare addresses with the tables in craft slot 0,
 * so they hold only while the object is entered there.
 */
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "objects/player_target.h"
#include "ship/atv_records.h"
#include "world/tacops_objects.h"

dynamic* player_target = nullptr;

namespace {

// Far enough ahead to count as straight ahead for any target.
constexpr double references_aim_distance = 2147483648.0;
constexpr int16_t references_probe_type = 12;
constexpr int16_t references_ground_unit_type = 18;

craft_slot& references_command_craft()
{
    return craft_slots[0];
}

// Gives -1 without a type record, which matches neither type constant above.
int16_t references_type_code(const dynamic& object)
{
    const ::objdef* const type = object.type_record();
    return type != nullptr ? type->type : -1;
}

bool references_in_probe_slot(const dynamic& object)
{
    for (const probe_slot& entry : references_command_craft().probe_slots) {
        if (entry.object == &object)
            return true;
    }
    return false;
}

void references_drop_from_slot(craft_slot& slot, const dynamic* object)
{
    craft_control& control = slot;
    if (control.target == object)
        control.target = nullptr;
    // The command craft has mtd_states_command_craft states to clear, other craft a single one;
    // the count must match the array.
    mtd_states_forget(control.mtd_states, control.is_command_craft != 0 ? mtd_states_command_craft : 1, object);
}

void references_drop_from_object(dynamic& holder, dynamic* object)
{
    // Entries are nulled in place and n_contacts is unchanged, so code reading contacts must
    // accept null entries. This happens for missiles too, before the test that lets them keep
    // their target.
    for (int i = 0; holder.contacts != nullptr && i < holder.n_contacts; ++i) {
        if (holder.contacts[i] == object)
            holder.contacts[i] = nullptr;
    }
    // A guided missile stays on its target to the end.
    if (holder.target != object || holder.is_missile_like())
        return;
    if (&holder == player_craft)
        player_target = nullptr;
    holder.set_target(nullptr);
}

void references_drop_from_list(dynamic* head, dynamic* object)
{
    for (dynamic* holder = head; holder != nullptr; holder = holder->next)
        references_drop_from_object(*holder, object);
}

// The model's lowest point below the object's origin.
float references_measure_ground_height(dvModel* model)
{
    if (model == nullptr)
        return 0.0f;
    // With boundsMin.y at -3 and a translation of 1, the height is 3 - 1 = 2. A true result of -1
    // becomes 0, or the cache in ground_height() would take it for unmeasured.
    const float height = -model->boundsMin.y - model->localMatrix.getTranslation().y;
    // -1 marks a height not yet measured.
    return height == -1.0f ? 0.0f : height;
}

}  // namespace

void dynamic::drop_references()
{
    for (int i = 0; i < craft_slot_count; ++i)
        references_drop_from_slot(craft_slots[i], this);
    tacops_forget_object(this);
    if (region == nullptr)
        return;
    references_drop_from_list(region->objects, this);
    references_drop_from_list(region->statics, this);
}

// Follows towing only while the towed object points back. A ring of three returns true on the
// third step. The back link also guarantees an end: entering a ring that excludes this object
// would need one member to have two towed_by values.
bool dynamic::tow_chain_loops() const
{
    const dynamic* link = this;
    while (link->towing != nullptr && link->towing->towed_by == link) {
        link = link->towing;
        if (link == this)
            return true;
    }
    return false;
}

bool dynamic::crew_resists_tow() const
{
    if (debug_log != nullptr && debug_level > 1)
        return false;
    // The range test must come before craft_slots is indexed, as slot may be negative. Slot 0 is
    // excluded as well.
    if (slot < 1 || slot >= craft_slot_count || disabled != 0 || craft_slots[slot].deploy_state != 5)
        return false;
    if (integrity > 74)
        return true;
    if (integrity <= 24)
        return false;
    return integrity - 25 < game_rand() % 50;
}

void dynamic::aim_guns_ahead(const frame3d& frame)
{
    if (objdef == nullptr || guns == nullptr)
        return;
    // Must precede the loop, which reads gun_tags; the loop still checks for null in case there
    // are none.
    objdef_tags_on_first_use(TAG_GUN, objdef->gun_count, objdef->gun_tags, *this);
    frame3d aim;
    frame3d_compose(aim, orient, frame);
    vec3d ahead;
    frame3d_get_column(ahead, aim, 0);
    vec3d_scale_assign(ahead, static_cast<float>(references_aim_distance));
    for (int i = 0; objdef->gun_tags != nullptr && i < objdef->gun_count; ++i) {
        gun& record = guns[i];
        vec3d turned;
        // The mount offset is turned by the combined frame, not by orient alone, so muzzle and
        // beam direction agree.
        frame3d_rotate(turned, aim, objdef->gun_tags[i].start);
        vec3d_add(record.beam_start, pos, turned);
        vec3d_add(record.beam_end, record.beam_start, ahead);
        record.beam_ms = 1;
    }
}

float dynamic::ground_height()
{
    // Persons are measured from their own model on each call; other objects share one value per
    // objdef, measured from whichever instance asks first.
    if (is_person())
        return references_measure_ground_height(get_model_instance());
    if (objdef == nullptr)
        return 0.0f;
    if (objdef->ground_height == -1.0f)
        objdef->ground_height = references_measure_ground_height(get_model_instance());
    return objdef->ground_height;
}

void dynamic::set_script_ids(int16_t id, int16_t second)
{
    script_id = id;
    script_id2 = second;
}

TEAM_CLASS* dynamic::atv_record() const
{
    if (references_type_code(*this) != references_ground_unit_type)
        return nullptr;
    const craft_slot& command_craft = references_command_craft();
    // The position in atv_units is also the record's index, so the two must keep the same order.
    for (int unit = 0; unit < atv_unit_count; ++unit) {
        if (command_craft.atv_units[unit] == this)
            return atv_record_at(unit);
    }
    return nullptr;
}

bool dynamic::is_deployed_probe() const
{
    return references_type_code(*this) == references_probe_type && references_in_probe_slot(*this);
}

bool dynamic::is_player_asset() const
{
    return slot >= 0 || crew_index >= 0 || atv_record() != nullptr || references_in_probe_slot(*this);
}
