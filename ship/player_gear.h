// The player's personal gear: the profiles FPGear.ini gives each career, offered by the
// new-profile form and applied whenever the player takes up a career.
#pragma once

#include <string>
#include <vector>

struct GearCareer;

// What the new-profile form shares with the gear step: the career whose profiles are offered,
// one label per profile and the chosen profile.
struct PlayerGearChoice {
    static constexpr std::size_t label_limit = 10;

    const GearCareer* career = nullptr;
    std::vector<const char*> labels;
    int index = 0;
    // The career the new-profile form has chosen; empty when none.
    std::string form_career;
};

extern PlayerGearChoice player_gear;

// Offers the profiles of career code c (0-9), or of the form's chosen career with -1.
void build_gear_labels(int career);

// Sets the player's personal inventory to exactly the chosen profile of the career (career code,
// or -1 for the form's career); with fuel, also fills the asset's fuel stocks and takes out of the
// cargo what the asset may not carry. Always 0.
int player_gear_apply(int career, bool with_fuel);
