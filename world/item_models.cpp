/*
 * Turns munition item codes into object types and display texts. A model lookup goes from the item
 * code to a model file name, then searches the loaded object types for that file and keeps the
 * index found in the table for the next call. The naming functions pick a text key by item code or
 * launcher state and fetch the words through text_lookup.
 */
#include "world/item_models.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/object_names.h"
#include "world/probe_slot.h"
#include "world/probes.h"

namespace {

struct item_model {
    int item;
    const char* file;
    int type;  // cached object type, -1 until looked up
};

// The rows are not sorted by code, so they are searched from the top. Codes 196 to 198 share one
// model file, and each row caches the type for itself.
item_model item_models_table[] = {
    {257, "ATA_CLUSTER.3D", -1},   {258, "ATA_MAGELLAN.3D", -1}, {259, "ATA_MARINER.3D", -1},
    {262, "ATA_WARRIOR.3D", -1},   {260, "ATA_PILGRIM.3D", -1},  {261, "ATA_SEEKER.3D", -1},
    {277, "STS_VAGRANT.3D", -1},   {271, "STS_PERSEUS.3D", -1},  {272, "STS_QUESTOR.3D", -1},
    {275, "STS_STARFLASH.3D", -1}, {276, "STS_STARSEEKER.3D", -1}, {270, "STS_FIRESTAR.3D", -1},
    {274, "STS_STARCHILD.3D", -1}, {273, "STS_RALIX.3D", -1},    {269, "STS_ANALOG.3D", -1},
    {268, "ATS_SPYDER.3D", -1},    {266, "ATS_LYNX.3D", -1},     {267, "ATS_MAVERICK.3D", -1},
    {264, "ATS_HARPOON.3D", -1},   {263, "ATS_GAINER.3D", -1},   {265, "ATS_HYPERDYNE.3D", -1},
    {280, "OTS_STALLION.3D", -1},  {282, "OTS_TANIX.3D", -1},    {278, "OTS_BUGNOR.3D", -1},
    {279, "OTS_SKYFLASH.3D", -1},  {281, "OTS_SUNBEAM.3D", -1},  {438, "OTS_RANDOM.3D", -1},
    {283, "APM_RADIX.3D", -1},     {284, "APR_RALAR.3D", -1},    {285, "APR_LR12.3D", -1},
    {286, "APR_GPR.3D", -1},       {401, "RKT_ADT.3D", -1},      {402, "RKT_ZX10.3D", -1},
    {403, "RKT_ZX15.3D", -1},      {404, "SAM_ACM.3D", -1},      {405, "SAM_ADV.3D", -1},
    {406, "SAM_AX10.3D", -1},      {407, "SAM_AX21.3D", -1},     {408, "SAM_AX25.3D", -1},
    {409, "SAM_GDN4.3D", -1},      {410, "SAM_GDN7.3D", -1},     {411, "SAM_TSX1.3D", -1},
    {412, "SAM_TSX2.3D", -1},      {413, "STO_CENTAUR.3D", -1},  {414, "STO_SAGAT.3D", -1},
    {415, "STO_STARLIGHT.3D", -1}, {287, "MINE_CRAB.3D", -1},    {288, "MINE_LEECH.3D", -1},
    {289, "MINE_SIGMA.3D", -1},    {196, "PROBE.3D", -1},        {197, "PROBE.3D", -1},
    {198, "PROBE.3D", -1},
};

// This range is wider than the model table: code 300 has no row, so it gets a name from item_defs
// but model index 0.
constexpr int item_models_first_named = 257;
constexpr int item_models_last_named = 415;
constexpr int item_models_random_launcher = 438;

bool item_models_type_has_file(int type, const char* file)
{
    // Types without a model file never match, and letter case is ignored.
    const char* const model = object_type_files[type].model_file;
    return model != nullptr && strcasecmp(model, file) == 0;
}

int item_models_find_type(const char* file)
{
    for (int type = 0; type < object_type_count; ++type) {
        if (item_models_type_has_file(type, file))
            return type;
    }
    // 0 is also a valid index, so a caller cannot tell "not found" from type 0.
    return 0;
}

}  // namespace

int item_model_index(int item)
{
    // Leaves the cached indices untouched while no type table is loaded.
    if (object_type_files == nullptr)
        return 0;
    for (item_model& entry : item_models_table) {
        if (entry.item != item)
            continue;
        // A reloaded type table may have moved the model: the cached index is kept only while it
        // still names the file.
        const bool cached = entry.type >= 0 && entry.type < object_type_count &&
                            (entry.type == 0 || item_models_type_has_file(entry.type, entry.file));
        // A failed search is stored as 0, which the check above accepts without comparing names,
        // so a missing model costs one full scan and not one per call.
        if (!cached)
            entry.type = item_models_find_type(entry.file);
        return entry.type;
    }
    return 0;
}

const char* weapon_item_name(int item)
{
    switch (item) {
    case PROBE_LONG_RANGE:
        return text_lookup("INFO_PLR");
    case PROBE_MEDIUM_RANGE:
        return text_lookup("INFO_PMR");
    case PROBE_SHORT_RANGE:
        return text_lookup("INFO_PSR");
    default:
        break;
    }
    const bool named = (item >= item_models_first_named && item <= item_models_last_named) ||
                       item == item_models_random_launcher;
    // The code itself is the index into item_defs, which is why the range is tested first.
    return named && item_defs != nullptr ? item_defs[item].name : text_lookup("INFO_NONE");
}

const char* probe_state_text(const probe_slot& launcher)
{
    switch (launcher.state) {
    case PROBE_NONE:
        return text_lookup("INFO_PS_NON");
    case PROBE_READY:
        return text_lookup("INFO_PS_RDY");
    case PROBE_TRAVELLING:
        return text_lookup("INFO_PS_NAV");
    case PROBE_ON_STATION:
        return text_lookup("INFO_PS_ORB");
    default:
        return text_lookup("INFO_PS_DEF");
    }
}

void probe_label(char* buffer, int launcher)
{
    // Launchers count from 0 but are shown from 1: launcher 2 reads "3". The text is written
    // before the range check, so an out-of-range launcher still leaves a complete string in the
    // buffer.
    std::snprintf(buffer, label_buffer_size, "%s %d ", text_lookup("INFO_PROBE"), launcher + 1);
    if (launcher < 0 || launcher >= probe_slot_count)
        return;
    switch (craft_slots[0].probe_slots[launcher].item) {
    case PROBE_LONG_RANGE:
        label_append(buffer, "%s", text_lookup("INFO_SPLR"));
        break;
    case PROBE_MEDIUM_RANGE:
        label_append(buffer, "%s", text_lookup("INFO_SPMR"));
        break;
    case PROBE_SHORT_RANGE:
        label_append(buffer, "%s", text_lookup("INFO_SPSR"));
        break;
    default:
        break;
    }
}
