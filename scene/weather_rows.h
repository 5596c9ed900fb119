// The seven weather kinds a planet surface shows, chosen from the terrain's weather level, and
// who feels them.
#pragma once

struct dynamic;

struct weather_row {
    const char* name;
    int threshold;  // the lowest weather level of the row
    float wind_volume;
    float rain_volume;
    int thunder_min_s;  // storm thunder every min..max seconds; 0 for none
    int thunder_max_s;
};

inline constexpr int weather_row_count = 7;
extern const weather_row WEATHER_TABLE[weather_row_count];

// The last row whose threshold is not above the level; -1 below the first.
int weather_row_at(int level);

enum weather_kind_code { weather_none = 0, weather_rain = 1, weather_snow = 2 };

struct weather_choice {
    int kind;
    float amount;  // particle density 0..
};

// Rain when there is more rain than snow, else snow; a "rain" or "snow" row forces its own kind.
weather_choice choose_weather_kind(const char* row_name, int rain_amount, int snow_amount);

// The scale of the weather sounds the object hears: 0.9 in the small craft open to it, 1.0 on
// foot, 0 in anything larger.
float weather_exposure(dynamic& object);
