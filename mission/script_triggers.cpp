#include "mission/script_triggers.h"

#include "objects/recorded_calls.h"

// TODO(stand-in): mission-script triggers are not built yet; the trigger is only recorded.
void script_fire_left_map(dynamic* object, int16_t key)
{
    record_call({"script_fire_left_map", object, nullptr, key, nullptr, {}});
}
