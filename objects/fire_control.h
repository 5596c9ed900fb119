// What the fire controllers share with their callers: whether a missile type suits a target, and
// whether a computer-controlled shot is heard.
#pragma once

#include <cstdint>

struct dynamic;
struct region;

// Model-name table flags of a type (object_type_file.type_flags).
inline constexpr uint32_t TYPE_FILE_GROUND = 0x400;
inline constexpr uint32_t TYPE_FILE_AIR = 0x800;
inline constexpr uint32_t TYPE_FILE_SPACE = 0x1000;

// The missile type may be launched at a target with those type flags in the region: on a planet
// surface a ground or air missile at a target of its kind, in space a space missile.
bool missile_can_engage(const region* where, int missile_type, uint32_t target_flags);
// As missile_can_engage for tube control, where a ground missile never falls back to air targets.
bool tube_can_engage(int missile_type, const dynamic* target);

// The object's controllers do nothing this frame: disabled, in hyperspace, not active, held by
// AI flags without leave to fire, or holding fire.
bool fire_controller_idle(const dynamic& object);
// The object engages the player's craft: it is marked as having fired and the player is warned.
void fire_warn_player(dynamic& object, const dynamic* at);

// A shot of a computer-controlled object at the target is heard under the "NpcCraftGunSounds"
// setting: "ALL" always, "AT MY CRAFT" at the player's craft, "OFF" only when heard_when_off.
bool npc_gun_sound_heard(const dynamic* target, bool heard_when_off);
