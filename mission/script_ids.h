// Script ids: the int16 operands with which a script names objects, groups and kinds, always
// relative to the object whose script runs (the context object).
#pragma once

struct dynamic;
struct region;

// 1-2047 name region items by their table-wide index; 2048-4095 name objects and groups, each with
// a flag word; the ids from 4096 on name the context's relations and kinds of object.
inline constexpr int SCRIPT_ID_NONE = 0;
inline constexpr int SCRIPT_ID_GROUP_FIRST = 2048;
inline constexpr int SCRIPT_ID_GROUP_LAST = 4095;
inline constexpr int SCRIPT_ID_SELF = 4096;
inline constexpr int SCRIPT_ID_ANY = 4097;
inline constexpr int SCRIPT_ID_PLAYER = 4098;
inline constexpr int SCRIPT_ID_LAUNCHER = 4118;
inline constexpr int SCRIPT_ID_LEADER = 4119;
inline constexpr int SCRIPT_ID_TARGET = 4120;
inline constexpr int SCRIPT_ID_DETECTED = 4121;
inline constexpr int SCRIPT_ID_DISABLED = 4122;
inline constexpr int SCRIPT_ID_DERELICT = 4123;

// The object a running detection block found; null outside such a run.
extern dynamic* script_detected_object;

// The object the id names for the context, or null ("SCRIPT ERROR: ... failed to locate id" in the
// debug log for a non-zero id, except an item id whose item has no object).
dynamic* script_find_object(const dynamic* context, int id);
// The same, only when the object found is live.
dynamic* script_find_live_object(const dynamic* context, int id);
// Whether the id names the candidate, a live object, for the context.
bool script_id_matches(const dynamic* context, const dynamic* candidate, int id);
// The id under which a script names the object: its group id when live, else the index of the
// first item of the region that it stands for; -1 for null or none.
int script_id_of(::region* where, const dynamic* object);
