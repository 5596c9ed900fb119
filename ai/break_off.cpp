#include "ai/break_off.h"

#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/dynamic.h"

// TODO(stand-in): pursuit and break-off are not built yet; the request is only recorded.
void dynamic::break_off()
{
    record_call({"break_off", this, nullptr, 0, nullptr, {}});
}

void objects_break_off(int key)
{
    for (int r = 0; r < region_count; ++r) {
        for (dynamic* object = regions[r].objects; object != nullptr; object = object->next) {
            if (object->group_key == key)
                object->break_off();
        }
    }
}
