// The rules of the LOGISTIX repair panel: what a system's repair needs and has at hand, which
// repairs can be ordered, the price of an immediate repair and the repair itself.
#pragma once

#include <cstdint>

struct ship_system;
struct SystemDef;

// The replacement-unit codes of a system definition: 990-993 the fitted level of upgrade list
// 0-3, 994-998 a unit that is no item, 999 none.
inline constexpr int unit_upgrade_first = 990;
inline constexpr int unit_upgrade_last = 993;
inline constexpr int unit_none = 999;

// Green when nothing is needed, red when less is at hand than needed, else yellow.
uint32_t amount_colour(int needed, int at_hand);

// Whether the base supplies materials free: docked, and not a Terran of Earthcom, the insurgency
// or the military at a base of another affiliation.
bool base_supplies_free();

// The item a unit code stands for: the item itself, the fitted item of an upgrade list, or 0 for
// the codes that name no item.
int unit_item(int unit);

bool can_replace_unit(const ship_system& system);
bool can_repair_with_materials(const ship_system& system);
bool upgrade_available(const ship_system& system);

// What the base's market offers for a repair with materials of the system.
struct MaterialsQuote {
    int available = 0;  // units the market can give
    int missing = 0;    // units it lacks; a material it has none of counts once
    int64_t material_cost = 0;
    int64_t cost = 0;   // materials and work
    int64_t time = 0;   // hundredths of an hour
    int result = 0;     // health after the repair
};
MaterialsQuote materials_quote(const ship_system& system);

// Repairs the system at once from the base's market, with materials (mode 2) or by replacing its
// unit (mode 3), and charges the funds unless the base supplies free. False, with nothing done
// and the refusal shown on the finances line, when the funds are short of the cost.
bool logistix_repair_now(int system_id, int mode);

// The materials (component indexes first..last) the options panel lists of a definition with
// `count` components: all of them, or with more than five, 1-4 on page 0 and the rest on page 1.
struct MaterialsShown {
    int first;
    int last;
    bool paged;
};
MaterialsShown materials_shown(int count, int page);

// The finances line of the repair panel and the trading page.
void logistix_draw_finances();
