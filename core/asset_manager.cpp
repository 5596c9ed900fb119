/*
 * Builds the table of asset classes from keyword-block text and answers lookups on it. Loading has
 * two stages: each CLASS block is parsed into its own object, with carried craft kept as pending
 * descriptors, and once the whole table exists those descriptors become pointers to other classes.
 * The table owns the objects, so parsing again leaves earlier pointers dangling. Words become
 * indices through the name tables, and a lookup that misses returns null, an out-of-range index or
 * a default.
 */
#include "core/asset_manager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

#include "core/asset_names.h"
#include "core/data_error_log.h"
#include "core/item_defs.h"
#include "core/object_types.h"

AssetManager asset_manager;

const PowerEntry power_default_entry = {"default", 0, 0};

namespace {

// Numbers and words of the blocks; longer tokens are cut.
using Token = char[asset_text_size];

bool same_text(std::string_view a, std::string_view b)
{
    // The sizes must agree because strncasecmp sees only the first a.size() characters: "clo"
    // would otherwise match "cloak".
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

void log_asset_problem(const AssetClass& asset, const std::string& problem)
{
    log_fatal_error("ASSETS.INI: class " + std::string(asset.class_name) + ": " + problem);
}

// Reads up to count number tokens of the block into the values; returns how many were read.
int read_numbers(const char*& position, int* values, int count)
{
    Token token;
    int read = 0;
    // The position is a reference and ends just past the last number taken, so the caller can go
    // on reading the same block. Values without a token keep what the caller put there.
    for (int n = 0; read < count && (n = TextTokenizer::readToken(position, token)) > 0; position += n)
        values[read++] = parse_decimal(token);
    return read;
}

// Appends every number token of the block to the list.
void read_number_list(const char* block, std::vector<int>& list)
{
    Token token;
    for (int n = 0; (n = TextTokenizer::readToken(block, token)) > 0; block += n)
        list.push_back(parse_decimal(token));
}

// Appends the index of every name token of the block that index_of knows.
template <typename IndexOf>
void read_name_list(const char* block, std::vector<int>& list, IndexOf index_of)
{
    Token token;
    for (int n = 0; (n = TextTokenizer::readToken(block, token)) > 0; block += n) {
        const int index = index_of(token);
        // Unknown words are dropped without a message, so the list can be shorter than the block.
        if (index >= 0)
            list.push_back(index);
    }
}

int fuel_kind(std::string_view word)
{
    if (same_text(word, "reactor"))
        return 1;
    if (same_text(word, "cloak"))
        return 2;
    if (same_text(word, "shield"))
        return 3;
    // Any other word lands in slot 0, so a second FUEL block with such a word overwrites the
    // first.
    return 0;
}

const AssetClass* asset_entry_at(const std::vector<const AssetClass*>& entries, int n)
{
    return n >= 0 && n < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(n)] : nullptr;
}

}  // namespace

// Assigning a fresh object also restores the member defaults, among them the -1 that a fuel slot
// keeps when no FUEL block fills it.
void AssetClass::clear()
{
    *this = AssetClass();
}

int AssetClass::parse(const char* text)
{
    clear();
    if (const char* block = findBlock(text, "ASSET"))
        readAsset(block);
    if (const char* block = findBlock(text, "CARGOBAY")) {
        // Zeroed first, so numbers left out of the block are stored as 0.
        int values[2] = {};
        read_numbers(block, values, 2);
        cargo_bay_count = values[0];
        cargo_capacity = values[1];
    }
    if (const char* block = findBlock(text, "WEAPONBAY")) {
        int values[2] = {};
        read_numbers(block, values, 2);
        weapon_bay_count = values[0];
        weapon_capacity = values[1];
    }
    for_each_block(text, "FUEL", [this](const char* block) {
        Token word;
        block += readToken(block, word);
        int values[2] = {};
        read_numbers(block, values, 2);
        const int kind = fuel_kind(word);
        fuel_first[kind] = values[0];
        fuel_second[kind] = values[1];
    });
    for_each_block(text, "POWER", [this](const char* block) {
        // The player record keeps one allocation per list position below power_index_absent.
        if (power_list.size() >= static_cast<std::size_t>(power_index_absent)) {
            log_asset_problem(*this, "more than 19 POWER blocks; the rest is ignored");
            return;
        }
        // At most 19 entries get this far, at positions 0 to 18, so no position equals
        // power_index_absent.
        PowerEntry entry = {};
        block += readToken(block, entry.name);
        int values[2] = {};
        read_numbers(block, values, 2);
        entry.first = values[0];
        entry.second = values[1];
        power_list.push_back(entry);
    });
    for_each_block(text, "CREW", [this](const char* block) { readCrew(block); });
    if (const char* block = findBlock(text, "LEXCLUDE"))
        read_name_list(block, excluded_locations, [](const char* word) { return name_index(LOCATION_NAMES, word); });
    if (const char* block = findBlock(text, "SEXCLUDE"))
        read_name_list(block, excluded_systems, [](const char* word) { return system_code_index(word); });
    if (const char* block = findBlock(text, "IEXCLUDE"))
        read_number_list(block, excluded_items);
    if (const char* block = findBlock(text, "LOADOUT"))
        readLoadout(block);
    // The order fixes the ladder number k: RUPGRADE fills upgrades[0] and SUPGRADE fills
    // upgrades[3].
    const char* const ladder_keywords[asset_upgrade_ladders] = {"RUPGRADE", "EUPGRADE", "AUPGRADE", "SUPGRADE"};
    for (int k = 0; k < asset_upgrade_ladders; ++k) {
        if (const char* block = findBlock(text, ladder_keywords[k]))
            read_number_list(block, upgrades[k]);
    }
    for_each_block(text, "CRAFTS", [this](const char* block) { readCrafts(block); });
    return 0;
}

void AssetClass::readAsset(const char* block)
{
    // The four tokens are told apart by position alone, so these reads must keep the order of the
    // block. The last one is what name() returns.
    block += readToken(block, type_text);
    block += readToken(block, second_key);
    block += readToken(block, class_name);
    readToken(block, model_name);
}

void AssetClass::readCrew(const char* block)
{
    Token word;
    block += readToken(block, word);
    const int kind = name_index(CREW_KIND_NAMES, word);
    int values[2] = {};
    // Also moves block past the two numbers, to where the marine mix or the list of names begins.
    read_numbers(block, values, 2);
    if (kind < 0)
        return;
    crewGroup[kind] = {values[0], values[1]};
    // Kind 5 is "Marine" in CREW_KIND_NAMES. Its block goes on with numbers instead of names, and
    // those left out stay 0.
    if (kind == 5) {
        marine_mix.assign(asset_marine_mix_size, 0);
        read_numbers(block, marine_mix.data(), asset_marine_mix_size);
        return;
    }
    if (kind != 0 && kind != 1)
        return;
    std::vector<int>& list = kind == 0 ? officer_posts : pilot_call_signs;
    const std::span<const char* const> names =
        kind == 0 ? std::span<const char* const>(OFFICER_POST_CODES) : std::span<const char* const>(ASSET_PILOT_NAMES);
    Token token;
    // The first number limits the tokens read, not the indices stored: with 3 and one unknown name
    // among them, three tokens are used up and two indices are added.
    for (int i = 0, n = 0; i < values[0] && (n = readToken(block, token)) > 0; ++i, block += n) {
        const int index = name_index(names, token);
        if (index >= 0)
            list.push_back(index);
    }
}

void AssetClass::readCrafts(const char* block)
{
    CraftDescriptor descriptor = {};
    block += readToken(block, descriptor.type);
    block += readToken(block, descriptor.key);
    block += readToken(block, descriptor.model);
    int values[2] = {};
    read_numbers(block, values, 2);
    descriptor.value = values[0];
    descriptor.count = values[1];
    // Fighter and close air entries go into one list, so together they share its 16 slots.
    std::vector<CraftDescriptor>* pending = nullptr;
    if (same_text(descriptor.type, "shuttle"))
        pending = &pending_shuttles;
    else if (same_text(descriptor.type, "fighter") || same_text(descriptor.type, "close air"))
        pending = &pending_fighters;
    else if (same_text(descriptor.type, "gv"))
        pending = &pending_vehicles;
    else
        return;
    // Each kind has 16 craft slots; more classes than bays could never be flown.
    const int room = asset_craft_bays - static_cast<int>(pending->size());
    // With 10 slots taken and a count of 8, room is 6: the problem is logged and six copies are
    // added. A count of zero or less adds none.
    if (descriptor.count > room)
        log_asset_problem(*this, "more than 16 craft of type " + std::string(descriptor.type) + "; the rest is dropped");
    for (int i = 0; i < std::min(descriptor.count, room); ++i)
        pending->push_back(descriptor);
}

void AssetClass::readLoadout(const char* block)
{
    // Filling with zeros gives even a short block all ten entries, so the size is fixed whenever a
    // loadout exists.
    loadout.assign(asset_loadout_size, 0);
    read_numbers(block, loadout.data(), asset_loadout_size);
    Token extra;
    // read_numbers stops after ten values with block just behind them, so a token found here is an
    // eleventh.
    if (readToken(block, extra) > 0)
        log_asset_problem(*this, "LOADOUT holds more than 10 items; the rest is ignored");
}

void AssetClass::resolveCrafts(const AssetManager& manager)
{
    // A descriptor that matches no class still adds a null entry. It counts as a carried craft, so
    // its rooms and bay are not excluded below, and callers of the ...ClassAt methods must expect
    // null inside the list too.
    for (const CraftDescriptor& descriptor : pending_fighters)
        fighter_classes.push_back(manager.findCraftClass(descriptor));
    for (const CraftDescriptor& descriptor : pending_shuttles)
        shuttle_classes.push_back(manager.findCraftClass(descriptor));
    for (const CraftDescriptor& descriptor : pending_vehicles)
        vehicle_classes.push_back(manager.findCraftClass(descriptor));
    pending_fighters.clear();
    pending_shuttles.clear();
    pending_vehicles.clear();
    // Rooms and bays of the craft the class does not carry: fighter rooms 59-74 and 33-48 with
    // the fighter bay systems 34-49, shuttle rooms 75-90, vehicle rooms 91-106.
    for (int i = 0; i < asset_craft_bays; ++i) {
        // With 14 fighter classes, i = 14 and 15 exclude rooms 73, 74, 47 and 48 and systems 48
        // and 49.
        if (i >= fighterClassCount()) {
            excluded_locations.push_back(59 + i);
            excluded_locations.push_back(33 + i);
            excluded_systems.push_back(34 + i);
        }
        if (i >= shuttleClassCount())
            excluded_locations.push_back(75 + i);
        if (i >= vehicleClassCount())
            excluded_locations.push_back(91 + i);
    }
}

int AssetClass::loadoutItem(int i) const
{
    if (i < 0 || i >= static_cast<int>(loadout.size()))
        return 0;
    return loadout[i];
}

const AssetClass* AssetClass::fighterClassAt(int n) const
{
    return asset_entry_at(fighter_classes, n);
}

const AssetClass* AssetClass::shuttleClassAt(int n) const
{
    return asset_entry_at(shuttle_classes, n);
}

const AssetClass* AssetClass::vehicleClassAt(int n) const
{
    return asset_entry_at(vehicle_classes, n);
}

int AssetClass::upgradeCount(int k) const
{
    if (k < 0 || k >= asset_upgrade_ladders)
        return 0;
    return static_cast<int>(upgrades[k].size());
}

int AssetClass::upgradeItem(int k, int level) const
{
    // upgradeCount gives 0 for a ladder outside 0-3, so this test also keeps k within the array.
    if (level < 0 || level >= upgradeCount(k))
        return no_item;
    return upgrades[k][static_cast<size_t>(level)];
}

bool AssetClass::hasSystem(int system_index) const
{
    // The list is filled by SEXCLUDE and then by resolveCrafts, so the answer for fighter bays is
    // complete only after resolving.
    return std::find(excluded_systems.begin(), excluded_systems.end(), system_index) == excluded_systems.end();
}

int AssetClass::powerIndex(int consumer) const
{
    if (consumer < 0 || consumer >= power_consumer_count)
        return power_index_absent;
    // The result is a place in this class's own list, not the consumer number. When a name occurs
    // twice the first entry wins, though the second still takes up a position.
    for (std::size_t i = 0; i < power_list.size(); ++i) {
        if (same_text(power_list[i].name, POWER_CONSUMER_NAMES[consumer]))
            return static_cast<int>(i);
    }
    return power_index_absent;
}

const PowerEntry& AssetClass::powerEntry(int consumer) const
{
    const int index = powerIndex(consumer);
    // The reference points either to the shared default or into power_list, so it must not be kept
    // across a new parse of the class.
    return index == power_index_absent ? power_default_entry : power_list[index];
}

int AssetManager::load(const char* file_name)
{
    const int result = load_block_file(file_name, "File ASSETS.INI authenticity verification failed", *this);
    if (result != 0) {
        // A failed load leaves the table empty, even when an earlier load had filled it.
        classes_.clear();
        return result;
    }
    // Resolving waits until every class is in the table, because a carried class may stand after
    // its carrier in the file.
    for (const auto& asset : classes_)
        asset->resolveCrafts(*this);
    return 0;
}

int AssetManager::parse(const char* text)
{
    classes_.clear();
    for_each_block(text, "CLASS", [this](const char* block) {
        // Each class has its own allocation, so growing or shrinking the vector moves only the
        // owning pointers and the addresses held in craft lists stay valid.
        auto asset = std::make_unique<AssetClass>();
        asset->parse(block);
        classes_.push_back(std::move(asset));
    });
    classes_.shrink_to_fit();
    return 0;
}

const AssetClass* AssetManager::get(int i) const
{
    if (i < 0 || i >= count())
        return nullptr;
    return classes_[i].get();
}

const AssetClass* AssetManager::findCraftClass(const CraftDescriptor& descriptor) const
{
    for (const auto& asset : classes_) {
        // These are the first, second and fourth tokens of the ASSET block; class_name plays no
        // part in the match.
        if (same_text(asset->type_text, descriptor.type) && same_text(asset->second_key, descriptor.key) &&
            same_text(asset->model_name, descriptor.model))
            return asset.get();
    }
    return nullptr;
}

const AssetClass* asset_class_named(std::string_view name)
{
    for (int i = 0; i < asset_manager.count(); ++i) {
        const AssetClass* const asset = asset_manager.get(i);
        // name() is the model name, so passing the class_name that appears in the log messages
        // does not find a class unless both texts agree.
        if (same_text(asset->name(), name))
            return asset;
    }
    return nullptr;
}

const AssetClass* asset_class_of_type(int type)
{
    if (object_type_files == nullptr || type < 0 || type >= object_type_count ||
        object_type_files[type].model_file == nullptr)
        return nullptr;
    return asset_class_named(object_type_files[type].model_file);
}

int asset_class_index(const AssetClass* asset)
{
    for (int i = 0; i < asset_manager.count(); ++i) {
        // Compares addresses, not contents, so a copy of a class is not found.
        if (asset_manager.get(i) == asset)
            return i;
    }
    return -1;
}
