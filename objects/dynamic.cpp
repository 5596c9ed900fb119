#include "objects/dynamic.h"

#include <algorithm>

#include "ai/item_manager.h"
#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "model/dv_model.h"
#include "objects/type_tables.h"

dynamic_base::dynamic_base()
{
    frame3d_init(orient);
}

dynamic_base::~dynamic_base()
{
    delete model_instance;
    model_instance = nullptr;
}

bool dynamic::is_supply_platform() const
{
    return objdef_index == supply_platform_type;
}

bool dynamic::is_djp() const
{
    return objdef_index == jump_portal_type;
}

bool dynamic::is_live_installation() const
{
    const ::objdef* const type = type_record();
    return type != nullptr && (type->flags & OBJDEF_FLAG_INSTALLATION) != 0 && status == STATUS_ACTIVE &&
        dormant_ms == 0;
}

bool dynamic::fp_is_prone() const
{
    return is_person() && prone_ms == 0 && items != nullptr && items->stance() == STANCE_PRONE;
}

bool dynamic::is_simple_mine() const
{
    return (flags & (DYN_FLAG_LIGHT | DYN_FLAG_LIVE)) != 0 && motion_def != nullptr && objdef_is_mine(*motion_def) &&
        motion_def->turret_count <= 0;
}

bool dynamic::is_afloat() const
{
    return move_mode == MOVE_FLOATING || move_mode == MOVE_LISTING || move_mode == MOVE_SINKING;
}

bool dynamic::is_wrecked() const
{
    if (status != STATUS_ACTIVE)
        return true;
    const ::objdef* const type = type_record();
    const int mask = type != nullptr ? objdef_subsystem_mask(*type) : 0;
    if ((mask & 0x18) != 0)
        return level_c == 0;
    if ((mask & 0x4) != 0)
        return level_a == 0;
    return hull < 1;
}

dvModel* dynamic::get_model_instance()
{
    if (model_instance == nullptr)
        load_model();
    return model_instance;
}

void dynamic::start_listing()
{
    // A hull on the seabed has gone down for good: the rest of a sinking's time must not lift it
    // back into listing, or it is never destroyed there.
    if (move_mode == MOVE_SINKING || move_mode == MOVE_SUNK || move_mode == MOVE_LISTING || move_mode == MOVE_ON_SEABED)
        return;
    move_mode = MOVE_LISTING;
    listing_timer = 8000;
}

int32_t dynamic::air_capacity() const
{
    // Testers get a longer supply.
    return (debug_log != nullptr || cheats_enabled) ? 3540000 : 1800000;
}

void dynamic::swap(dynamic& a, dynamic& b)
{
    if (&a == &b)
        return;
    // A copy of the record would own the model instance of one of the two for a moment and delete
    // it when it goes. The fields are exchanged in place instead, byte for byte: the only members
    // that are not plain data are the mounts' vectors, whose type (and so vtable) is the same in
    // both. The range ends with the last member, so a craft slot's control tail, which may share
    // the record's tail padding, stays where it is.
    dynamic* const next_a = a.next;
    dynamic* const next_b = b.next;
    const int16_t slot_a = a.slot;
    const int16_t slot_b = b.slot;
    unsigned char* const bytes_a = reinterpret_cast<unsigned char*>(&a);
    unsigned char* const bytes_b = reinterpret_cast<unsigned char*>(&b);
    const auto used = reinterpret_cast<const unsigned char*>(&a.mounts + 1) - bytes_a;
    std::swap_ranges(bytes_a, bytes_a + used, bytes_b);
    a.next = next_a;
    b.next = next_b;
    a.slot = slot_a;
    b.slot = slot_b;
}
