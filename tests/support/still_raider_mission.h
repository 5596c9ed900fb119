// Instant action with a raider that holds still straight ahead of the carrier, for the smoke tests
// that shoot at it: the demo's own raider wing hunts the carrier. Sol's craft and the raider
// ignore each other; the raider halts with its weapons off.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace test_support {

inline constexpr const char* still_raider_mission = R"(regions 7
define NULSPACE 0
define SOL 1
define DIRECTOR 2100
define PATROL 2101
define GUARD 2102
define WING 2103
define RAIDER 2104
define CARRIER_CLASS 11
define CARRIER 3
define INTERCEPTOR 5
define ORBIT 10
define ON_STATION 12
define BEAM 3
define TAIL 6
define STATION_DISTANCE 7000

object DIRECTOR region=NULSPACE type=4 levels=100,100,100,100 race=0 side=0
texts "" "" "Director" "" ""
  section 0
  on_start
    set_craft CARRIER_CLASS
    set_region SOL 0 0 -1.0 -1.0 0 0
    ignore 1 PATROL
    ignore 1 GUARD
    ignore 1 WING
    halt 1 PATROL
end

object PATROL region=SOL type=INTERCEPTOR levels=100,100,100,100 race=1 side=2
texts "" "PILOT.BMP" "Sol Patrol" "" ""
end

object GUARD region=SOL type=CARRIER levels=100,100,100,100 race=1 side=2
texts "" "OFFICER_FLO.BMP" "Sol Guard" "" ""
  move_begin 0 ORBIT
  data16 PATROL
  data32 1000 0
  data16 0 0
  move_end
end

object WING region=SOL type=INTERCEPTOR levels=100,100,100,100 race=1 side=2
texts "" "PILOT.BMP" "Guard Wing" "" ""
  move_begin 0 ON_STATION
  data16 GUARD
  data32 STATION_DISTANCE
  data8 BEAM
  move_end
end

object RAIDER region=SOL type=INTERCEPTOR levels=100,100,100,100 race=1 side=6
texts "" "PILOT.BMP" "Raider" "" ""
  move_begin 0 ON_STATION
  data16 WING
  data32 STATION_DISTANCE
  data8 TAIL
  move_end
  section 0
  on_first_update
    ignore 1 RAIDER
    halt 1 RAIDER
    weapons 0 RAIDER
end
)";

// The instant-action scenarios play it.
inline bool is_instant_action_stem(const std::string& stem)
{
    return stem.rfind("IA_", 0) == 0;
}

class DemoGameRun;

// Puts the still raider's mission in the run's data, starts the game and instant action, and waits
// for a flight frame that `shows`; a failure says which step stopped.
testing::AssertionResult fly_at_still_raider(DemoGameRun& run, const std::function<bool(const std::string&)>& shows);

}  // namespace test_support
