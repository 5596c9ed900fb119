/*
 * Lists the stores of a shuttle or an ATV as lines to tick, then moves the ticked goods to the
 * other craft or into a launched pod, and collects a targeted pod. Building a cargo menu fills
 * cargo_line_types and clears cargo_selection, and ticking a line writes that item's stock into
 * cargo_selection. The transfer entry then sets cargo_destinations and cargo_jettison_source
 * before it opens the destination menu, which works from them. The shuttle and ATV forms share all
 * this state, so it describes only the cargo menu built last.
 */
#include "menus/cargo_menus.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "ai/cargo_manifest.h"
#include "core/text_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "menus/craft_menus.h"
#include "menus/hotbar.h"
#include "menus/menu_service.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "objects/status_text.h"
#include "objects/view_selection.h"
#include "render/host_services.h"
#include "ship/comm_messages.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "world/collision.h"

int16_t cargo_selection[item_def_count] = {};
int32_t cargo_line_types[item_def_count] = {};
int32_t cargo_destinations = 0;
int32_t cargo_jettison_source = 0;

namespace {

constexpr int cargo_vehicle_kind_shuttle = 2;
constexpr int cargo_vehicle_kind_atv = 3;
// Choice numbers of a cargo menu. They are fixed, and the cargo lines follow from 4, so the third
// line listed is choice 6 and line place 2.
constexpr int cargo_heading = 1;
constexpr int cargo_transfer_entry = 2;
constexpr int cargo_collect_entry = 3;
constexpr int cargo_first_line = 4;
constexpr int cargo_from_shuttle = 0;
constexpr int cargo_from_atv = 1;
constexpr int16_t cargo_pod_type = 4;
// A pod is in reach when nearer than both radii and this much between them.
constexpr float cargo_collect_reach = 100.0f;
// The pod's goods that come aboard: everything but the items that stand for people.
constexpr int cargo_first_person_item = 445;
constexpr int cargo_last_person_item = 461;
constexpr int cargo_pod_launch = LAUNCH_BESIDE_PLUS_X + 1;
constexpr const char* cargo_pod_model = "CARGO2.3D";
constexpr int cargo_report_delay = 1000;
constexpr int cargo_report_colour = 15;
// With the debug log open the pod is only shown: the external camera on the target, looking down.
constexpr int cargo_view_preset = 5;
constexpr int cargo_view_mode = 1;
constexpr float cargo_view_scale = 2.0f;
constexpr uint32_t cargo_view_pitch = 0xC4000000u;

enum ctransfer_code : int32_t {
    ctransfer_atv = 1,
    ctransfer_shuttle = 2,
    ctransfer_pod = 3,
};

int32_t cargo_shuttle_memory = 0;
int32_t cargo_atv_memory = 0;
int32_t ctransfer_memory = 0;
int cargo_line_count = 0;
// Code of each destination by menu place. Three entries suffice because each destination bit adds
// at most one.
int32_t ctransfer_codes[3] = {};
int ctransfer_count = 0;

bool cargo_index_valid(int index)
{
    return index >= 0 && index < craft_records_per_kind;
}

// The ATV shuttle n carries, -1 for none.
int cargo_carried_atv(int n)
{
    if (gamer == nullptr || !cargo_index_valid(n))
        return -1;
    const int v = gamer->shuttles[n].vehicle;
    return cargo_index_valid(v) ? v : -1;
}

// The ATV of the ATV form: the one the player's shuttle carries, else the menu's own.
int cargo_atv_index()
{
    // A shuttle's menus reach the ATV through the shuttle's record, so the result is -1 when it
    // carries none. For other vehicle kinds menu_craft_index is itself the ATV index.
    if (menu_vehicle_kind == cargo_vehicle_kind_shuttle)
        return cargo_carried_atv(menu_craft_index);
    return cargo_index_valid(menu_craft_index) ? menu_craft_index : -1;
}

// Returns the live stores in the gamer record, not a copy, so writes through the pointer change
// the stock. Null means no gamer or a bad index.
int16_t* cargo_shuttle_stores(int n)
{
    return gamer != nullptr && cargo_index_valid(n) ? gamer->shuttles[n].cargo : nullptr;
}

int16_t* cargo_atv_stores(int v)
{
    return gamer != nullptr && cargo_index_valid(v) ? gamer->vehicles[v].cargo : nullptr;
}

const char* cargo_item_name(int t)
{
    return item_defs != nullptr ? item_defs[t].name : "";
}

// Without item definitions a unit weighs 0, so the load check in cargo_move does not limit the
// transfer by weight.
int16_t cargo_unit_load(int t)
{
    return item_defs != nullptr ? item_pack_size(item_defs[t]) : 0;
}

void cargo_report(const char* text)
{
    comm_message(0, text, nullptr, cargo_report_delay, cargo_report_colour, 0);
}

Menu* cargo_build(const char* prefix, int number, const int16_t* stores, MenuHandler handler, int32_t* memory)
{
    Menu* const menu = menu_create(menu_style_standard);
    // The memory belongs to one menu form, so the shuttle and ATV menus keep their selections
    // apart.
    menu->selection_memory = memory;
    std::string line = prefix;
    line += '-';
    line += std::to_string(number);
    line += ' ';
    line += text_lookup("MENU_GEN_CARGO");
    menu_add_item(menu, menu_item_text, line.c_str(), cargo_heading);
    menu_add_item(menu, menu_item_separator, nullptr);
    menu_add_item(menu, menu_item_text, text_lookup("MENU_CARGO_TRANSFER"), cargo_transfer_entry);
    menu_add_item(menu, menu_item_text, text_lookup("MENU_CARGO_COLLECT"), cargo_collect_entry);
    menu_add_item(menu, menu_item_separator, nullptr);
    cargo_line_count = 0;
    for (int t = 0; stores != nullptr && t < item_def_count; ++t) {
        if (stores[t] <= 0)
            continue;
        line = std::to_string(stores[t]);
        line += " \tx ";
        menu_append_name(line, cargo_item_name(t));
        line += " ~";
        menu_add_item(menu, menu_item_text, line.c_str(), cargo_first_line + cargo_line_count);
        // Each type adds at most one line, so the count cannot pass item_def_count.
        cargo_line_types[cargo_line_count++] = t;
    }
    menu_layout_vertical(menu, menu_anchor_x, menu_anchor_y, screen_height - 1);
    menu->handler = handler;
    // Ticks are amounts taken from one craft's stock, so none may carry over into a menu that
    // lists other stores.
    cargo_selection_clear();
    return menu;
}

bool cargo_any_ticked()
{
    return std::any_of(std::begin(cargo_selection), std::end(cargo_selection), [](int16_t q) { return q > 0; });
}

// The pod the craft targets, when it is a live pod within reach; otherwise the refusal's key.
const char* cargo_pod_refusal(const craft_slot& craft)
{
    const dynamic* const pod = craft.craft_control::target;
    // The checks run from no target, through wrong or dead target, to distance, so the player
    // hears the first reason that applies. The type is read only after objdef is known to be set.
    if (pod == nullptr)
        return "SYS_NO_CARGOPOD_TARGETED";
    const bool live = (pod->flags & DYN_FLAG_LIVE) != 0;
    if (!live || pod->objdef == nullptr || pod->objdef->type != cargo_pod_type)
        return "SYS_TARGET_ISNOT_CARGOPOD";
    vec3d apart{};
    vec3d_sub(apart, pod->pos, craft.pos);
    // The reach is cut to a whole number: radii of 30.5 and 20.2 give 150.7, hence 150, and a pod
    // at exactly 150 is out of range.
    const int reach = static_cast<int>(craft.radius + cargo_collect_reach + pod->radius);
    if (!(vec3d_length(apart) < static_cast<float>(reach)))
        return "SYS_CARGOPOD_OUT_OF_RANGE";
    return nullptr;
}

void cargo_collect(craft_slot* craft, bool needs_bay)
{
    if (craft == nullptr)
        return;
    // Only the ATV form asks for a cargo bay; a shuttle passes without the check.
    if (needs_bay && !craft->slot_has_cargo_bay()) {
        cargo_report(text_lookup("SYS_CANNOT_COLLECT_CARGOPOD"));
        return;
    }
    if (const char* const refusal = cargo_pod_refusal(*craft)) {
        cargo_report(text_lookup(refusal));
        return;
    }
    craft->transfer_cargo(craft->craft_control::target, cargo_first_person_item, cargo_last_person_item);
}

// A cargo line ticked holds the whole stock of its item; ticked again it is cleared.
Menu* cargo_tick(Menu* menu, const int16_t* stores, int line)
{
    // The line cannot be negative here, because cargo_act has already dealt with choices below 4.
    if (line >= cargo_line_count || stores == nullptr)
        return menu;
    const int t = cargo_line_types[line];
    // The amount is fixed at the moment of ticking. With 7 in stock the first choice stores 7 and
    // the next stores 0.
    cargo_selection[t] = cargo_selection[t] != 0 ? 0 : std::max<int16_t>(stores[t], 0);
    // The check mark must flip together with the amount, since the transfer reads only
    // cargo_selection and the player sees only the mark.
    menu_toggle_current_check(menu);
    return menu;
}

// Shared by both forms. atv_form decides whose stores the lines stand for and must match the form
// that built the menu.
Menu* cargo_act(Menu* menu, int choice, bool atv_form)
{
    const int n = menu_craft_index;
    const int v = cargo_atv_index();
    const int16_t* const stores = atv_form ? cargo_atv_stores(v) : cargo_shuttle_stores(n);
    if (choice <= cargo_heading)
        return menu;
    if (choice == cargo_transfer_entry) {
        // With nothing ticked the cargo menu stays open instead of leading to a transfer of
        // nothing.
        if (!cargo_any_ticked())
            return menu;
        // ATV goods go to the shuttle when the menus act for a shuttle, otherwise into a pod.
        // Shuttle goods can always go into a pod, and also to an ATV if one is carried: 4 | 2 = 6.
        if (atv_form)
            cargo_destinations = menu_vehicle_kind == cargo_vehicle_kind_shuttle ? cargo_to_shuttle : cargo_to_pod;
        else
            cargo_destinations = cargo_to_pod | (cargo_carried_atv(n) >= 0 ? cargo_to_atv : 0);
        cargo_jettison_source = atv_form ? cargo_from_atv : cargo_from_shuttle;
        return menu_cargo_transfer(nullptr, 0);
    }
    if (choice == cargo_collect_entry) {
        // The ATV form collects with the ATV whose stores it lists.
        const int first = atv_form ? craft_first_atv_slot : craft_first_shuttle_slot;
        const int index = atv_form ? v : n;
        cargo_collect(cargo_index_valid(index) ? &craft_slots[first + index] : nullptr, atv_form);
        // Collecting closes the menu even when it was refused; the reason has gone out as a
        // message.
        return craft_menu_close();
    }
    return cargo_tick(menu, stores, choice - cargo_first_line);
}

void ctransfer_add(std::string& text, const char* label, int32_t code)
{
    text += '|';
    text += label;
    // The code goes in at the place of the line just added, so text and codes must be extended
    // together.
    ctransfer_codes[ctransfer_count++] = code;
}

Menu* ctransfer_build()
{
    std::string text = text_lookup("MENU_GEN_TRANSFERTO");
    text += "|-";
    // Resetting the count discards the places of the previous build. With destinations 6 the codes
    // become ATV, pod, so choice 2 means the pod.
    ctransfer_count = 0;
    if ((cargo_destinations & cargo_to_atv) != 0)
        ctransfer_add(text, text_lookup("MENU_GEN_ATV"), ctransfer_atv);
    if ((cargo_destinations & cargo_to_shuttle) != 0)
        ctransfer_add(text, text_lookup("MENU_GEN_SHUTTLE"), ctransfer_shuttle);
    if ((cargo_destinations & cargo_to_pod) != 0)
        ctransfer_add(text, "CARGO POD", ctransfer_pod);
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(&ctransfer_memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = menu_cargo_transfer;
    return menu;
}

// The ticked goods move unit by unit while the receiver's load allows; the first unit that does
// not fit stops the whole transfer, and the receiver says it is full.
void cargo_move(int16_t* from, int16_t* into, int32_t free, const char* full_format, int number)
{
    // Types are taken in ascending order, so when space is short the lower item types go first.
    // With 10 free and three units of load 4, two move, 2 remains and the third stops everything,
    // lighter goods of later types included.
    for (int t = 0; t < item_def_count; ++t) {
        for (int unit = 0; unit < cargo_selection[t]; ++unit) {
            const int16_t load = cargo_unit_load(t);
            if (free - load < 0) {
                // full_format must take an int and then a string, in that order.
                status_text_format(full_format, number, text_lookup("DYN_AI_FULL"));
                cargo_report(status_text);
                return;
            }
            free -= load;
            ++into[t];
            // The source never goes below zero, even if its stock shrank after the line was
            // ticked.
            if (from[t] > 0)
                --from[t];
        }
    }
}

void cargo_to_carried_atv()
{
    // The carried ATV is looked up again, as it may have been set down since the destination menu
    // was built; then nothing moves.
    const int n = menu_craft_index;
    const int v = cargo_carried_atv(n);
    if (v < 0)
        return;
    cargo_move(cargo_shuttle_stores(n), cargo_atv_stores(v), gamer->vehicleFreeLoad(v), "OC%d: %s", v + 1);
}

void cargo_to_shuttle_from_atv()
{
    const int n = menu_craft_index;
    const int v = cargo_carried_atv(n);
    if (v < 0)
        return;
    cargo_move(cargo_atv_stores(v), cargo_shuttle_stores(n), gamer->shuttleFreeLoad(n), "SC-%d: %s", n + 1);
}

// The craft that launches the pod, found from the menus' own vehicle kind and index. A kind other
// than shuttle or ATV gives null, and the jettison is dropped.
craft_slot* cargo_jettison_craft()
{
    if (!cargo_index_valid(menu_craft_index))
        return nullptr;
    if (menu_vehicle_kind == cargo_vehicle_kind_shuttle)
        return &craft_slots[craft_first_shuttle_slot + menu_craft_index];
    if (menu_vehicle_kind == cargo_vehicle_kind_atv)
        return &craft_slots[craft_first_atv_slot + menu_craft_index];
    return nullptr;
}

// The pod rests on the ground under it, looking toward the craft it came from.
void cargo_pod_settle(dynamic& pod, const craft_slot& source)
{
    // The ground is probed along the third row of the pod's rotation, one radius to either side of
    // its centre. The pod keeps its x and y, and only the height comes from the surface.
    const float* const axis = pod.orient.rotation[2];
    const vec3d reach{axis[0] * pod.radius, axis[1] * pod.radius, axis[2] * pod.radius};
    vec3d above{};
    vec3d below{};
    vec3d_add(above, pod.pos, reach);
    vec3d_sub(below, pod.pos, reach);
    const vec3d from{pod.pos.x, pod.pos.y, surface_height_at(source.region, above, below, &source)};
    pod.face_towards(from, source.pos);
}

void cargo_stores_release(int16_t* stores)
{
    // Lowers the stock by the ticked amounts, but not below zero: 7 in stock with 5 ticked leaves
    // 2. Null stores are left alone.
    for (int t = 0; stores != nullptr && t < item_def_count; ++t)
        stores[t] = static_cast<int16_t>(std::max(stores[t] - cargo_selection[t], 0));
}

void cargo_jettison()
{
    craft_slot* const source = cargo_jettison_craft();
    if (source == nullptr || source->region == nullptr)
        return;
    dynamic* const pod = source->launch(source->region, cargo_pod_launch, 0, nullptr, 0, cargo_pod_model, 1.0f, -1);
    // A failed launch returns before any stores are touched, so no goods are lost.
    if (pod == nullptr)
        return;
    if (craft_menu_debug()) {
        // The pod becomes the player's target before the external view is set, because that view
        // looks at the target.
        if (craft_control* const control = craft_control_of(player_craft))
            control->target = pod;
        set_external_view(cargo_view_preset, cargo_view_mode, cargo_view_scale);
        view_yaw = 0;
        view_pitch = cargo_view_pitch;
        // Returning here skips both the filling of the pod and the release, so the stores keep
        // their goods.
        return;
    }
    pod->hold();
    pod->life_ms = 0;
    // The manifest is shared, so it is emptied and filled with the ticked amounts before
    // cargo_store, which takes no arguments. It must hold at least item_def_count entries.
    cargo_manifest_clear();
    std::copy(std::begin(cargo_selection), std::end(cargo_selection), cargo_manifest.begin());
    pod->cargo_store();
    cargo_pod_settle(*pod, *source);
    // The goods leave the stores last, once the pod has them. The source flag set by the cargo
    // menu says whose stock to lower.
    cargo_stores_release(cargo_jettison_source == cargo_from_shuttle ? cargo_shuttle_stores(menu_craft_index)
                                                                     : cargo_atv_stores(cargo_atv_index()));
}

}  // namespace

void cargo_selection_clear()
{
    std::fill(std::begin(cargo_selection), std::end(cargo_selection), 0);
}

Menu* menu_shuttle_cargo(Menu* menu, int choice)
{
    if (menu == nullptr)
        return cargo_build("SC", menu_craft_index + 1, cargo_shuttle_stores(menu_craft_index), menu_shuttle_cargo,
                           &cargo_shuttle_memory);
    return cargo_act(menu, choice, false);
}

Menu* menu_atv_cargo(Menu* menu, int choice)
{
    if (menu == nullptr) {
        const int v = cargo_atv_index();
        return cargo_build("OC", v + 1, cargo_atv_stores(v), menu_atv_cargo, &cargo_atv_memory);
    }
    return cargo_act(menu, choice, true);
}

Menu* menu_cargo_transfer(Menu* menu, int choice)
{
    if (menu == nullptr)
        return ctransfer_build();
    // A choice outside the listed places becomes 0, which moves nothing but still clears the ticks
    // and closes the menu.
    const int32_t code = choice >= 1 && choice <= ctransfer_count ? ctransfer_codes[choice - 1] : 0;
    switch (code) {
    case ctransfer_atv: cargo_to_carried_atv(); break;
    case ctransfer_shuttle: cargo_to_shuttle_from_atv(); break;
    case ctransfer_pod: cargo_jettison(); break;
    default: break;
    }
    cargo_selection_clear();
    return craft_menu_close();
}
