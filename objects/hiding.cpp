// Mission scripts take objects out of play and bring them back.
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/diagnostics.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "world/object_removal.h"

namespace {

// The per-object update brings an object back when its dormancy reaches 1.
constexpr int32_t hidden_dormant_ms = std::numeric_limits<int32_t>::max();
constexpr int32_t wake_next_frame_ms = 1;

void hiding_log(const char* format, const dynamic& object)
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, format, object_display_name(&object));
}

}  // namespace

void dynamic::deactivate()
{
    if (dormant_ms != 0) {
        hiding_log("deactivate vanishing %s\n", *this);
        vanish();
        return;
    }
    hiding_log("deactivate hiding %s\n", *this);
    dormant_ms = hidden_dormant_ms;
    status = STATUS_STOWED;
    remove_object_references(this, true);
}

void dynamic::activate()
{
    if (dormant_ms == 0)
        return;
    hiding_log("activate %s\n", *this);
    dormant_ms = wake_next_frame_ms;
}
