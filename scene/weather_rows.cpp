/*
 * Turns a weather level into a row of a fixed table, picks rain or snow with a particle density,
 * and scales the weather sound for the object that hears it. The three functions work on their
 * arguments and constants alone, so they can be called in any order.
 */
#include "scene/weather_rows.h"

#include <strings.h>

#include "core/object_types.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"

const weather_row WEATHER_TABLE[weather_row_count] = {
    {"boiling", 0, 0.0f, 0.0f, 0, 0},
    {"hot", 80, 0.0f, 0.0f, 0, 0},
    {"normal", 128, 0.9f, 0.0f, 0, 0},
    {"overcast", 150, 1.0f, 0.0f, 0, 0},
    {"rain", 160, 0.95f, 0.9f, 0, 0},
    {"snow", 200, 0.9f, 0.0f, 0, 0},
    {"storm", 255, 1.0f, 1.0f, 15, 30},
};

namespace {

// Ground, naval, close-air, shuttle and fighter craft.
constexpr int open_craft_types[] = {14, 17, 18, 19, 20, 22, 27, 28, 33};
constexpr float open_craft_scale = 0.9f;
constexpr float on_foot_scale = 1.0f;
constexpr float forced_kind_extra = 1.1f;
constexpr float amount_scale = 0.01f;

}  // namespace

int weather_row_at(int level)
{
    int row = -1;
    // The loop stops at the first threshold above the level, so the table must stay in ascending
    // order. Level 140 passes 0, 80 and 128, stops at 150 and gives row 2.
    for (int i = 0; i < weather_row_count && WEATHER_TABLE[i].threshold <= level; ++i)
        row = i;
    return row;
}

weather_choice choose_weather_kind(const char* row_name, int rain_amount, int snow_amount)
{
    // Equal amounts, two zeros included, fall to snow.
    weather_choice choice = rain_amount > snow_amount ? weather_choice{weather_rain, static_cast<float>(rain_amount)}
                                                      : weather_choice{weather_snow, static_cast<float>(snow_amount)};
    if (strcasecmp(row_name, "rain") == 0)
        choice = {weather_rain, rain_amount + forced_kind_extra};
    else if (strcasecmp(row_name, "snow") == 0)
        choice = {weather_snow, snow_amount + forced_kind_extra};
    // A forced kind has 1.1 added first, so "rain" with amount 0 still gives a density of 0.011;
    // an unforced 50 gives 0.5.
    choice.amount *= amount_scale;
    return choice;
}

float weather_exposure(dynamic& object)
{
    if (object.objdef != nullptr) {
        for (const int type : open_craft_types) {
            if (object.objdef->type == type)
                return open_craft_scale;
        }
    }
    const craft_control* const control = craft_control_of(&object);
    return control != nullptr && control->is_person != 0 ? on_foot_scale : 0.0f;
}
