// The asset classes of assets.ini: one per kind of craft or capital ship that the player can
// command or carry, with its bays, fuel, power consumers, crew, the rooms and systems it lacks,
// its loadout, upgrade ladders and the craft classes it carries.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/definition_reader.h"

class AssetManager;

inline constexpr int asset_text_size = 32;
inline constexpr int asset_loadout_size = 10;
inline constexpr int asset_upgrade_ladders = 4;
inline constexpr int asset_fuel_kinds = 4;
inline constexpr int asset_marine_mix_size = 7;
// Craft slots per carried kind: the 16 fighter bays, shuttle bays and vehicle bays.
inline constexpr int asset_craft_bays = 16;
// AssetClass::powerIndex of a consumer that a class does not list.
inline constexpr int power_index_absent = 19;

// One consumer of the POWER blocks; the numbers are kept in the reverse order of the file line.
struct PowerEntry {
    char name[asset_text_size];
    int second;
    int first;
};

// Stands for the consumers that a class does not list.
extern const PowerEntry power_default_entry;

// One CRAFTS entry before its class is resolved.
struct CraftDescriptor {
    char type[asset_text_size];
    char key[asset_text_size];
    char model[asset_text_size];
    int value;  // read and not used
    int count;
};

struct CrewGroup {
    int count;
    int second;
};

class AssetClass final : public Parseable, public TextTokenizer {
public:
    // Parses the text of one CLASS block (the text just after its `{`).
    int parse(const char* text) override;

    // Turns the pending CRAFTS entries into class references of the manager and excludes the
    // rooms and bays of the craft the class does not carry.
    void resolveCrafts(const AssetManager& manager);

    const char* className() const { return class_name; }
    const char* name() const { return model_name; }
    bool hasLoadout() const { return !loadout.empty(); }
    // Loadout entry i (0-9); 0 without a loadout or outside the loadout.
    int loadoutItem(int i) const;
    // Items of upgrade ladder k (0-3); 0 for another k.
    int upgradeCount(int k) const;
    // The item of ladder k at a level; no_item for a ladder or level outside the lists.
    int upgradeItem(int k, int level) const;
    // False when the system index is among the excluded systems.
    bool hasSystem(int system_index) const;
    // The entry named like consumer i of POWER_CONSUMER_NAMES, else power_default_entry.
    const PowerEntry& powerEntry(int consumer) const;
    // Position of that entry in the power list; power_index_absent when absent.
    int powerIndex(int consumer) const;
    int shuttleClassCount() const { return static_cast<int>(shuttle_classes.size()); }
    int fighterClassCount() const { return static_cast<int>(fighter_classes.size()); }
    int vehicleClassCount() const { return static_cast<int>(vehicle_classes.size()); }
    // Entry n of the CRAFTS list of that kind, in file order; null outside the list.
    const AssetClass* fighterClassAt(int n) const;
    const AssetClass* shuttleClassAt(int n) const;
    const AssetClass* vehicleClassAt(int n) const;

    char type_text[asset_text_size] = {};
    char second_key[asset_text_size] = {};
    char class_name[asset_text_size] = {};
    char model_name[asset_text_size] = {};
    std::vector<const AssetClass*> shuttle_classes;
    std::vector<const AssetClass*> fighter_classes;
    std::vector<const AssetClass*> vehicle_classes;
    std::vector<CraftDescriptor> pending_shuttles;
    std::vector<CraftDescriptor> pending_fighters;
    std::vector<CraftDescriptor> pending_vehicles;
    std::vector<PowerEntry> power_list;
    std::vector<int> officer_posts;       // indices of OFFICER_POST_CODES
    std::vector<int> pilot_call_signs;    // indices of ASSET_PILOT_NAMES
    std::vector<int> marine_mix;          // the seven numbers of the Marine block
    CrewGroup crewGroup[8] = {};          // by CREW_KIND_NAMES
    std::vector<int> excluded_locations;  // indices of LOCATION_NAMES and craft room ids
    std::vector<int> excluded_systems;
    std::vector<int> excluded_items;
    std::vector<int> upgrades[asset_upgrade_ladders];  // RUPGRADE, EUPGRADE, AUPGRADE, SUPGRADE
    std::vector<int> loadout;             // empty or exactly 10 items
    int cargo_bay_count = 0;
    int cargo_capacity = 0;
    int weapon_bay_count = 0;
    int weapon_capacity = 0;
    int fuel_first[asset_fuel_kinds] = {-1, -1, -1, -1};
    int fuel_second[asset_fuel_kinds] = {-1, -1, -1, -1};

private:
    void clear();
    void readAsset(const char* block);
    void readCrew(const char* block);
    void readCrafts(const char* block);
    void readLoadout(const char* block);
};

// The table of every asset class.
class AssetManager final : public Parseable, public TextTokenizer {
public:
    // Reads the file (a protected keyword-block file) and resolves every class's craft lists.
    // -1 when the file is missing; 1 after logging a failed digest check (no classes); 0 otherwise.
    int load(const char* file_name);

    // Replaces the table with one class per CLASS block of the text.
    int parse(const char* text) override;

    // Class i; null when i is outside the table.
    const AssetClass* get(int i) const;
    int count() const { return static_cast<int>(classes_.size()); }

    // The first class whose type, second key and model name equal the descriptor's (without
    // regard to case); null when none does.
    const AssetClass* findCraftClass(const CraftDescriptor& descriptor) const;

private:
    std::vector<std::unique_ptr<AssetClass>> classes_;
};

extern AssetManager asset_manager;

// The class of the name (without regard to case); null when there is none.
const AssetClass* asset_class_named(std::string_view name);

// The class named like the model file of object type `type`; null when there is none.
const AssetClass* asset_class_of_type(int type);

// The class's place in the table; -1 for null or a class not in it.
int asset_class_index(const AssetClass* asset);
