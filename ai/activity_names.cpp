// The texts of an object's order, AI state and movement mode.
#include "objects/dynamic.h"

namespace {

// Shared fallback of the order and AI state texts; the movement text passes its own padded one.
constexpr const char* activity_unknown = "UNKNOWN";

// By order code; 18 has no order.
constexpr const char* order_texts[] = {
    nullptr, "STRIKE", "CAPTURE", "ESCORT", "SAD", "SEAD", "CAP", "PATROL", "LAY", "SWEEP", "SAR", "RECOVER",
    "HOLD", "NAVIGATE", "JUMP", "STANDARD ORBIT", "ENTER ATMOSPHERE", "OTS TARGET LOCK", "UNKNOWN", "GET DRONE",
    "GET TEAM", "GET OC", "DEPLOY CARGO", "DEPLOY DRONE", "DEPLOY TEAM", "DEPLOY OC", "LEAVE", "TOW", "NONE",
    "BAIL OUT",
};

// Indexed directly by ai_state, so the position of a text is its code: DRIFT is 0 and LANDING OPS
// is 25.
constexpr const char* ai_state_texts[] = {
    "DRIFT", "BREAK", "COLLIDE", "ENTER ORBIT", "ORBIT", "ESCORT", "WAYFOLLOW", "PURSUE", "TARGET SEARCH",
    "LEAVE PLANET", "DEPLOY TEAM", "DEPLOYING", "BEAM UP", "BEAM DOWN", "HALT", "LAND", "WAIT", "TAKEOFF",
    "WALK AHEAD", "WALK PAUSE", "WALK TURN LEFT", "WALK TURN RIGHT", "WALK REV BACK", "WALK REV LEFT",
    "WALK REV RIGHT", "LANDING OPS",
};

// Padded so the debug line's columns stay put; the sunk mode reads as sinking.
constexpr const char* movement_texts[] = {
    "NONE           ", "LAND           ", "FOLLOW         ", "ROLL ALIGN     ", "PITCH ALIGN    ",
    "FIXED ORBIT    ", "YAW ALIGN      ", "BEACHED        ", "FLOATING       ", "LISTING        ",
    "SINKING        ", "SINKING        ", "ON SEABED      ", "AVOID COLLISION", "AVOID COLLISION TURN",
    "AVOID FOLLOW",
};

// N is deduced from the table passed in, so the bound follows the table when entries are added.
// The code is unsigned: a negative value turns into a huge one and gets the unknown text instead
// of reading before the table.
template <std::size_t N>
const char* activity_text(const char* const (&texts)[N], unsigned code, const char* unknown)
{
    return code < N ? texts[code] : unknown;
}

}  // namespace

const char* dynamic::order_name() const
{
    // Docking is settled before the table because its text depends on the dock target and the
    // order parameters, not on the code alone.
    if (order != ORDER_DOCK)
        return activity_text(order_texts, order, activity_unknown);
    // The null test matters: without it an object with neither dock target nor launcher would
    // compare equal and read as RTB.
    if (dock_target != nullptr && dock_target == launcher)
        return "RTB";
    return order_param != 0 || order_param2 != 0 ? "SUPPLY" : "DOCK";
}

const char* dynamic::ai_state_name() const
{
    return activity_text(ai_state_texts, ai_state, activity_unknown);
}

const char* dynamic::movement_mode_name() const
{
    // The fallback is padded to fifteen characters, like the short entries of the table.
    return activity_text(movement_texts, move_mode, "UNKNOWN        ");
}
