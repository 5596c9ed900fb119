// The texts of an object's order, AI state and movement mode, as the HUD, the info pages, the
// tactical screens and the debug lines show them.
#include <array>

#include "objects/dynamic.h"

namespace {

constexpr const char* order_unknown_text = "UNKNOWN";

// By order code; a DOCK order reads by its target and parameters, and 18 is no order.
constexpr std::array<const char*, ORDER_BAIL_OUT + 1> order_texts = {
    "DOCK", "STRIKE", "CAPTURE", "ESCORT", "SAD", "SEAD", "CAP", "PATROL", "LAY", "SWEEP",
    "SAR", "RECOVER", "HOLD", "NAVIGATE", "JUMP", "STANDARD ORBIT", "ENTER ATMOSPHERE",
    "OTS TARGET LOCK", order_unknown_text, "GET DRONE", "GET TEAM", "GET OC", "DEPLOY CARGO",
    "DEPLOY DRONE", "DEPLOY TEAM", "DEPLOY OC", "LEAVE", "TOW", "NONE", "BAIL OUT",
};

constexpr std::array<const char*, AI_STATE_LANDING_OPS + 1> ai_state_texts = {
    "DRIFT", "BREAK", "COLLIDE", "ENTER ORBIT", "ORBIT", "ESCORT", "WAYFOLLOW", "PURSUE",
    "TARGET SEARCH", "LEAVE PLANET", "DEPLOY TEAM", "DEPLOYING", "BEAM UP", "BEAM DOWN", "HALT",
    "LAND", "WAIT", "TAKEOFF", "WALK AHEAD", "WALK PAUSE", "WALK TURN LEFT", "WALK TURN RIGHT",
    "WALK REV BACK", "WALK REV LEFT", "WALK REV RIGHT", "LANDING OPS",
};

// Padded, so the debug columns line up without formatting at each call; the sunk mode reads as
// sinking, and the last mode has always been shown unpadded.
constexpr std::array<const char*, MOVE_AVOID_FOLLOW + 1> move_mode_texts = {
    "NONE           ", "LAND           ", "FOLLOW         ", "ROLL ALIGN     ",
    "PITCH ALIGN    ", "FIXED ORBIT    ", "YAW ALIGN      ", "BEACHED        ",
    "FLOATING       ", "LISTING        ", "SINKING        ", "SINKING        ",
    "ON SEABED      ", "AVOID COLLISION", "AVOID COLLISION TURN", "AVOID FOLLOW",
};

constexpr const char* move_mode_unknown_text = "UNKNOWN        ";

}  // namespace

const char* dynamic::order_name() const
{
    if (order == ORDER_DOCK) {
        if (dock_target != nullptr && dock_target == launcher)
            return "RTB";
        if (order_param != 0 || order_param2 != 0)
            return "SUPPLY";
    }
    return order < order_texts.size() ? order_texts[order] : order_unknown_text;
}

const char* dynamic::ai_state_name() const
{
    return ai_state < ai_state_texts.size() ? ai_state_texts[ai_state] : order_unknown_text;
}

const char* dynamic::movement_mode_name() const
{
    return move_mode < move_mode_texts.size() ? move_mode_texts[move_mode] : move_mode_unknown_text;
}
