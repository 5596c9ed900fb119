#include "objects/order_texts.h"

#include <array>

#include "objects/dynamic.h"

namespace {

constexpr const char* order_unknown_text = "UNKNOWN";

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

// Kept padded, so the debug columns line up without formatting at each call.
constexpr std::array<const char*, MOVE_AVOID_FOLLOW + 1> move_mode_texts = {
    "NONE           ", "LAND           ", "FOLLOW         ", "ROLL ALIGN     ",
    "PITCH ALIGN    ", "FIXED ORBIT    ", "YAW ALIGN      ", "BEACHED        ",
    "FLOATING       ", "LISTING        ", "SINKING        ", "SINKING        ",
    "ON SEABED      ", "AVOID COLLISION", "AVOID COLLISION TURN", "AVOID FOLLOW   ",
};

constexpr const char* move_mode_unknown_text = "UNKNOWN        ";

}  // namespace

const char* order_text(const dynamic& object)
{
    if (object.order == ORDER_DOCK) {
        if (object.order_param != 0)
            return "SUPPLY";
        if (object.dock_target != nullptr && object.dock_target == object.launcher)
            return "RTB";
    }
    return object.order < order_texts.size() ? order_texts[object.order] : order_unknown_text;
}

const char* ai_state_text(uint8_t state)
{
    return state < ai_state_texts.size() ? ai_state_texts[state] : order_unknown_text;
}

const char* move_mode_text(uint8_t mode)
{
    return mode < move_mode_texts.size() ? move_mode_texts[mode] : move_mode_unknown_text;
}
