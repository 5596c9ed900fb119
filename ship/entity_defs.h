// Who may command what: entity.ini names the castes, the careers of each caste and, per race, the
// asset types a new profile of that career may take. The new-profile form reads it once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/definition_reader.h"

// The race entries of a career: one per RACE block, then the career's own "Common" entry.
struct EntityRace {
    std::string name;
    std::vector<std::string> types;
};

struct EntityCareer {
    std::string name;
    std::vector<EntityRace> races;
};

struct EntityCaste {
    std::string name;
    std::vector<EntityCareer> careers;
};

class EntityDefs : public Parseable {
public:
    // The tree's limits; a file beyond any of them is refused whole.
    static constexpr int caste_limit = 100;
    static constexpr int career_limit = 10;
    static constexpr int race_limit = 101;  // 100 RACE blocks and the career's "Common" entry
    static constexpr int type_limit = 50;
    static constexpr std::size_t name_limit = 63;
    static constexpr std::size_t token_limit = 255;
    static constexpr std::size_t line_limit = 255;

    // 0 once read; -1 when the file cannot be opened; 1 when its digest line does not match
    // (logged); 2 when it goes past a limit of the tree (logged, nothing kept).
    int load(const char* path);
    int parse(const char* text) override;

    int count() const { return static_cast<int>(castes_.size()); }
    // Caste i; null when i is not below the count.
    const EntityCaste* caste(int i) const;
    // The caste of that name, compared without regard to case; null when there is none.
    const EntityCaste* findCaste(std::string_view name) const;

private:
    std::vector<EntityCaste> castes_;
};

// The definitions the new-profile form reads, loaded the first time it opens.
extern EntityDefs entity_defs;

// The career of that name within the caste, compared without regard to case; null when none.
const EntityCareer* find_career(const EntityCaste& caste, std::string_view name);

// The asset types the career opens to the race: all types of every entry named for the race or
// "Common" (without regard to case), in entry order.
std::vector<std::string> career_types_for_race(const EntityCareer& career, std::string_view race);
