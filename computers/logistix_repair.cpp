/*
 * Decides which repairs a ship system may have, prices them and carries them out at once. The
 * predicates and materials_quote only read the system, its definition and the stock;
 * logistix_repair_now changes them, by materials or by replacing the unit. Both ways charge the
 * funds first, then take stock and clear damage, and end in finish_repair. Slot 0 of a
 * definition's components is the unit itself and the slots from 1 up are materials, with
 * component_damage counted by the same index. logistix_repair_now does not consult the predicates,
 * so its caller has to choose a mode they allow.
 */
#include "computers/logistix_repair.h"

#include <strings.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "computers/logistix.h"
#include "computers/page_frame.h"
#include "core/asset_manager.h"
#include "core/launch_bases.h"
#include "core/text_table.h"
#include "frontend/ui_toolkit.h"
#include "ship/gamer.h"
#include "ship/markets.h"
#include "ship/new_profile_rules.h"
#include "ship/ship_systems.h"

namespace {

constexpr int unit_other_last = 998;
// Away from a base, a system below this health that has a replaceable unit can no longer be mended
// with materials.
constexpr int critical_health = 15;
constexpr int status_not_scheduled = 0;
constexpr int terran = 1;
constexpr int materials_mode = 2;
constexpr int replace_mode = 3;
// Charged per 30 minutes of work, the same unit in which a definition gives its repair_time.
constexpr int64_t work_price_per_half_hour = 500;
// Ship systems whose repair an installed special device takes over, and the device.
constexpr int reactor_system = 51;
constexpr int reactor_device = 440;
constexpr int shield_system = 64;
constexpr int shield_device = 436;

// May be null for a kind without a definition, so callers test the result before using it.
const SystemDef* definition_of(const ship_system& system)
{
    return system_def_of(system.kind);
}

// The clamp bounds every loop over the slots, whatever count the definition holds.
int component_count(const SystemDef& definition)
{
    return std::clamp<int>(definition.component_count, 0, system_component_max);
}

// For a material this is the amount still wanted; for slot 0 any value other than 0 marks the unit
// itself as damaged.
int needed(const ship_system& system, int component)
{
    return system.component_damage[component];
}

// Amounts at hand come from the base's market while docked at a base of the chart, else from the
// cargo.
int at_hand(int item)
{
    return logistix_at_base != 0 ? gamer->marketStock(item) : gamer->itemCount(item);
}

bool is_upgrade_unit(int unit)
{
    return unit >= unit_upgrade_first && unit <= unit_upgrade_last;
}

const AssetClass* repair_ship_class()
{
    return gamer->getAssetClass();
}

// True also proves that the asset class exists, which upgrade_available relies on when it uses the
// pointer without a test.
bool typed_ship()
{
    const AssetClass* const asset = repair_ship_class();
    return asset != nullptr && (strcasecmp(asset->type_text, "cruiser") == 0 ||
                                strcasecmp(asset->type_text, "carrier") == 0 ||
                                strcasecmp(asset->type_text, "transport") == 0);
}

// The item of the level now fitted in that upgrade list, or no_item when the ship has no class.
int fitted_upgrade(int list)
{
    const AssetClass* const asset = repair_ship_class();
    return asset != nullptr ? asset->upgradeItem(list, gamer->upgradeLevel[list]) : no_item;
}

bool affiliation_is(const LaunchBaseDef& base, const char* name)
{
    return strcasecmp(base.affiliation.c_str(), name) == 0;
}

// The base's market allows a replacement when it has no record or its record allows it.
bool market_allows_replacement()
{
    return gamer->market == nullptr || gamer->market->reset_flag != 0;
}

// Multiplies first and rounds down: 90 minutes cost 1500 and 10 minutes cost 166.
int64_t work_price(int64_t minutes)
{
    return minutes * work_price_per_half_hour / 30;
}

// Takes the cost from the funds unless the base supplies free; false when they are short.
bool charge(int64_t cost)
{
    if (base_supplies_free())
        return true;
    // Tested before subtracting, so a refused charge leaves the funds untouched; a cost equal to
    // the funds is accepted.
    if (gamer->finances < cost)
        return false;
    gamer->finances -= cost;
    return true;
}

void release_crews(int system_id)
{
    gamer->setEngineersOnJob(system_id, 0);
    gamer->setRepairCrewOnJob(system_id, 0);
}

void finish_repair(ship_system& system, int health, int64_t minutes)
{
    system.health = static_cast<int8_t>(health);
    // The status is updated only after the new health is stored.
    ship_system_update_status(system);
    release_crews(system.system_id);
    logistix_draw_finances();
    // Pending time is raised to the longest repair, not summed: with 120 minutes pending, a repair
    // of 90 changes nothing. The cap keeps the value within the 16-bit field.
    const int64_t pending = std::min<int64_t>(minutes, INT16_MAX);
    if (pending > gamer->pendingMinutes)
        gamer->pendingMinutes = static_cast<int16_t>(pending);
}

// Uses the strip of the finances line, so the message replaces the funds until
// logistix_draw_finances runs again.
void show_refusal()
{
    blit_background_region(540, 555, 14, 398);
    set_text_color(ui_alert_colour);
    ui_text_centre(540, 754, text_lookup("LOGISTIX_FUNDSSHORT"));
}

bool repair_with_materials(ship_system& system, const SystemDef& definition)
{
    const MaterialsQuote quote = materials_quote(system);
    const int health = system.health;
    int64_t minutes = 0;
    int result = 100;
    // Work is kept in hundredths of a minute until the final division. With repair_time 2 and
    // health 40 it is 3600; with 3 materials available and 1 missing, the repair takes 27 minutes
    // and brings health to 85.
    const int64_t work = definition.repair_time * 30 * (100 - health);
    if (quote.available + quote.missing == 0) {
        minutes = work / 100;
    } else {
        minutes = quote.available * work / 100 / (quote.available + quote.missing);
        result = quote.missing == 0 ? 100 : health + (100 - health) * quote.available / (quote.available + quote.missing);
    }
    // Charging comes before any stock or damage changes, so a refusal leaves the system and the
    // market as they were.
    if (!charge(quote.material_cost + work_price(minutes)))
        return false;
    for (int i = 1; i < component_count(definition); ++i) {
        // Takes what the market has up to the need: a need of 5 with 3 in stock takes 3 and leaves
        // 2 wanted. The lower bound of 0 stops a negative amount from adding stock.
        const int take = std::max(std::min(gamer->marketStock(definition.components[i]), needed(system, i)), 0);
        gamer->marketAddStock(definition.components[i], -take);
        system.component_damage[i] = static_cast<int8_t>(needed(system, i) - take);
    }
    // A partial repair keeps the unit's own damage mark, which can_replace_unit requires.
    if (quote.missing == 0)
        system.component_damage[0] = 0;
    finish_repair(system, result, minutes);
    return true;
}

bool replace_unit(ship_system& system, const SystemDef& definition)
{
    const int unit = component_count(definition) > 0 ? definition.components[0] : unit_none;
    // A unit that is no item (0) is neither bought nor taken: only the work is paid.
    const int item = unit_item(unit);
    // A replacement takes the full repair time whatever the health: a repair_time of 2 means 60
    // minutes and 1000 for the work, plus the unit's price.
    const int64_t minutes = definition.repair_time * 30;
    const int64_t price = item != 0 ? gamer->marketPrice(item) : 0;
    if (!charge(price + work_price(minutes)))
        return false;
    if (item != 0)
        gamer->marketAddStock(item, -1);
    // The materials' needs are cleared too, since the new unit brings the system to full health.
    std::fill(std::begin(system.component_damage), std::end(system.component_damage), int8_t{0});
    finish_repair(system, 100, minutes);
    return true;
}

}  // namespace

// Green when nothing is needed, red when the amount held falls short, yellow when it suffices;
// holding exactly the need counts as enough.
uint32_t amount_colour(int needed_amount, int held)
{
    if (needed_amount == 0)
        return 0xFF55FF55;
    return held < needed_amount ? 0xFFAA0000 : 0xFFFFFF00;
}

bool base_supplies_free()
{
    // Without a player, or with one who is not docked, nothing is free.
    if (gamer == nullptr || gamer->dockLocation[0] == '\0')
        return false;
    const bool enlisted = gamer->caste == profile_caste_earthcom || gamer->caste == profile_caste_insurgent ||
                          gamer->caste == profile_caste_military;
    if (gamer->race != terran || !enlisted)
        return true;
    const int base = launch_base_index(gamer->dockLocation);
    if (base < 0)
        return false;
    const LaunchBaseDef& definition = launch_base_defs[static_cast<size_t>(base)];
    // An insurgent is supplied only by insurgent bases; the other two enlisted castes share
    // military and EarthCom bases.
    if (gamer->caste == profile_caste_insurgent)
        return affiliation_is(definition, "INSURGENT");
    return affiliation_is(definition, "MILITARY") || affiliation_is(definition, "EARTHCOM");
}

// Codes in the upgrade range stand for whatever item the ship has fitted in that list, codes above
// the range for no item (0), and lower codes are item ids themselves.
int unit_item(int unit)
{
    if (is_upgrade_unit(unit))
        return fitted_upgrade(unit - unit_upgrade_first);
    return unit > unit_upgrade_last ? 0 : unit;
}

bool can_replace_unit(const ship_system& system)
{
    const SystemDef* const definition = definition_of(system);
    if (definition == nullptr || component_count(*definition) == 0)
        return false;
    const int unit = definition->components[0];
    if (unit == unit_none || needed(system, 0) == 0 || system.health == 100)
        return false;
    // An upgrade unit must be in the cargo, even while docked; unlike an ordinary unit, it is not
    // looked for in the market.
    if (is_upgrade_unit(unit))
        return gamer->itemCount(unit_item(unit)) > 0;
    if (unit > unit_upgrade_last)
        return true;
    return at_hand(unit) > 0 && (logistix_at_base == 0 || market_allows_replacement());
}

bool can_repair_with_materials(const ship_system& system)
{
    if ((system.system_id == reactor_system && fitted_upgrade(0) == reactor_device) ||
        (system.system_id == shield_system && fitted_upgrade(3) == shield_device))
        return false;
    // These three states allow the repair before health, definition or materials are looked at.
    if (system.status == status_not_scheduled || system.status == system_status_under_repair ||
        system.status == system_status_suspended)
        return true;
    const SystemDef* const definition = definition_of(system);
    if (system.health == 100 || definition == nullptr)
        return false;
    const int count = component_count(*definition);
    const bool replaceable = count > 0 && definition->components[0] != unit_none;
    // Health 14 away from a base is refused here and 15 goes on to the materials check; at a base
    // neither is refused for its health.
    if (system.health < critical_health && replaceable && logistix_at_base == 0)
        return false;
    bool anything_needed = false;
    for (int i = 1; i < count; ++i) {
        if (needed(system, i) <= 0)
            continue;
        anything_needed = true;
        if (at_hand(definition->components[i]) > 0)
            return true;
    }
    // One needed material at hand is enough, because a partial repair is possible. If materials
    // are needed and none is at hand the answer is no; if none is needed, the work alone will do.
    return !anything_needed;
}

bool upgrade_available(const ship_system& system)
{
    const SystemDef* const definition = definition_of(system);
    if (logistix_at_base != 0 || !typed_ship() || definition == nullptr || component_count(*definition) == 0)
        return false;
    const int unit = definition->components[0];
    if (!is_upgrade_unit(unit))
        return false;
    const int list = unit - unit_upgrade_first;
    const AssetClass* const asset = repair_ship_class();
    for (int level = 0; level < asset->upgradeCount(list); ++level) {
        // Any level other than the fitted one counts, lower ones included, as long as its item is
        // in the cargo.
        if (level != gamer->upgradeLevel[list] && gamer->itemCount(asset->upgradeItem(list, level)) > 0)
            return true;
    }
    return false;
}

// Reads stock and prices from the market, not the cargo, and changes nothing. Without a definition
// it returns the quote as initialised.
MaterialsQuote materials_quote(const ship_system& system)
{
    MaterialsQuote quote;
    const SystemDef* const definition = definition_of(system);
    if (definition == nullptr)
        return quote;
    for (int i = 1; i < component_count(*definition); ++i) {
        const int need = needed(system, i);
        if (need <= 0)
            continue;
        const int item = definition->components[i];
        const int stock = gamer->marketStock(item);
        const int take = std::min(stock, need);
        // A material out of stock adds 1 to the missing count whatever the need; otherwise the
        // shortfall is added, so a need of 5 with 3 in stock adds 2.
        quote.missing += stock == 0 ? 1 : need - take;
        quote.material_cost += static_cast<int64_t>(gamer->marketPrice(item)) * take;
        quote.available += take;
    }
    quote.cost = quote.material_cost;
    const int health = system.health;
    const int64_t half_hours = definition->repair_time;
    const int a = quote.available;
    const int m = quote.missing;
    if (a + m == 0) {
        quote.time = half_hours * (100 - health);
        quote.cost = half_hours * work_price_per_half_hour * (100 - health) / 100;
        quote.result = 100;
    } else {
        // Time is in hundredths of a half hour. For repair_time 2, health 40, 3 available and 1
        // missing it is 90, or 27 minutes; the work costs 450 and the result is 85. This must stay
        // in step with repair_with_materials, which computes the minutes and result it applies by
        // itself.
        quote.time = half_hours * (100 - health) * a / (a + m);
        quote.cost += a * half_hours * work_price_per_half_hour * (100 - health) / 100 / (a + m);
        quote.result = health + (100 - health) * a / (a + m);
    }
    return quote;
}

bool logistix_repair_now(int system_id, int mode)
{
    ship_system* const system = gamer != nullptr ? gamer->systemRecord(system_id) : nullptr;
    const SystemDef* const definition = system != nullptr ? definition_of(*system) : nullptr;
    // An unknown system or mode returns false without drawing anything; only a failed charge shows
    // the refusal.
    if (definition == nullptr || (mode != materials_mode && mode != replace_mode))
        return false;
    const bool done = mode == materials_mode ? repair_with_materials(*system, *definition)
                                             : replace_unit(*system, *definition);
    if (!done)
        show_refusal();
    return done;
}

// The count includes slot 0, which is not listed, so the slots run from 1. A count of 5 shows 1 to
// 4 on one page; a count of 8 shows 1 to 4, then 5 to 7. A count of 1 gives the empty range 1 to
// 0.
MaterialsShown materials_shown(int count, int page)
{
    constexpr int per_page = 4;
    if (count <= 5)
        return {1, count - 1, false};
    return page == 0 ? MaterialsShown{1, per_page, true} : MaterialsShown{1 + per_page, count - 1, true};
}

void logistix_draw_finances()
{
    // Clearing the strip also removes a refusal left there; 754 is its middle, 555 plus half of
    // 398.
    blit_background_region(540, 555, 14, 398);
    char line[96];
    std::snprintf(line, sizeof line, "%s %" PRId64, text_lookup("LOGISTIX_FINANCES"), gamer->finances);
    set_text_color(ui_label_colour);
    ui_text_centre(540, 754, line);
}
