#include "objects/boarding_rights.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "objects/dynamic.h"

namespace {

// Vehicles and stations a tester may take over.
constexpr int16_t boarding_test_types[] = {11, 14, 18, 19, 20, 22, 28, 33};

}  // namespace

// Outside testing boarding would follow the player's career, but no career names a type it may
// board, so then nothing may be boarded.
bool player_may_board(const dynamic& object)
{
    if (debug_log == nullptr && cheats_enabled == 0)
        return false;
    const objdef* const type = object.type_record();
    return type != nullptr && std::find(std::begin(boarding_test_types), std::end(boarding_test_types), type->type) !=
                                  std::end(boarding_test_types);
}
