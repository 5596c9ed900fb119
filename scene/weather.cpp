#include "scene/weather.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/random.h"
#include "core/random_float.h"
#include "draw/g2d_text.h"
#include "effects/effects_manager.h"
#include "effects/lightning.h"
#include "effects/particle_system_list.h"
#include "effects/shader_particles.h"
#include "mission/save_file_globals.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "platform/sys/timer.h"
#include "render/host_services.h"
#include "scene/weather_rows.h"
#include "sound/frame_sound.h"
#include "sound/weather_sounds.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_planet_load.h"
#include "terrain/terrain_shader_set.h"

int weather_kind = weather_none;
dvFastWeatherFX* weather_effect = nullptr;
dvMatrix weather_matrix;
float weather_intensity = 0.0f;
uint32_t (*weather_clock)() = platform::system_time_ms;

namespace {

constexpr const char* thunder_sound = "THUNDER_HEAVY.WAV";
constexpr float min_weather_amount = 0.01f;
constexpr float applied_hold_s = 3600.0f;
constexpr int gas_thunder_min_s = 10;
constexpr int gas_thunder_span_s = 20;
constexpr int weather_debug_level = 2;
constexpr int weather_debug_y = 40;
constexpr int weather_debug_align = 4;
constexpr uint32_t weather_debug_colours = 15;

// When the next thunder of each kind may sound; unset until first asked.
struct thunder_timer {
    uint32_t next_ms = 0;
    bool started = false;

    // Due when the time has passed; the first ask only starts the timer.
    bool due(uint32_t now)
    {
        if (!started) {
            started = true;
            next_ms = now;
            return false;
        }
        return static_cast<int32_t>(now - next_ms) > 0;
    }
};

thunder_timer gas_thunder;
thunder_timer storm_thunder;
// The bolts follow the player through this matrix, which outlives any bolt and any model.
dvMatrix lightning_anchor;

void follow_player(const dynamic& player)
{
    const dvModel* const model = player.model_instance;
    lightning_anchor = model != nullptr ? model->drawMatrix : dvMatrix();
}

void make_lightning_bolt()
{
    LightningParams params;
    params.groundHeight = 0.0f;
    params.halfWidth = 15.0f;
    params.lifeTime = 0.1f;
    params.segmentMin = 100.0f;
    params.segmentMax = 300.0f;
    const dvVector offset{random_float(400.0f) - 200.0f, 1000.0f, random_float(1500.0f) + 500.0f};
    auto* const bolt = new (std::nothrow) dvLightning(offset, &params, 0, "lightning.tga", 19);
    if (bolt == nullptr)
        return;
    bolt->followMatrix(&lightning_anchor);
    particle_systems.add(bolt);
}

// Thunder, and three times in four a bolt; the next after `min_s` plus up to `span_s` seconds.
void thunder(thunder_timer& timer, uint32_t now, int min_s, int span_s)
{
    play_sound(thunder_sound, nullptr, nullptr, 0.0f, 1.0f, 0.0f);
    timer.next_ms = now + static_cast<uint32_t>((min_s + random_float(static_cast<float>(span_s))) * 1000.0f);
    if (game_rand() % 4 < 3)
        make_lightning_bolt();
}

// Thunder rolls over a planet of the gaseous type for anyone, over one only flagged gaseous for
// those out in the weather.
bool gas_thunder_possible(bool feels)
{
    if (pte_planet == nullptr)
        return false;
    const bool gaseous_type = pte_planet->type != nullptr && pte_planet->type->gaseous != 0;
    return gaseous_type || (pte_planet->sky_layer != 0 && feels);
}

// A row forced by the keys or a script is applied once; a row outside the table is dropped.
void apply_forced_row()
{
    const int forced = weather_override[0];
    if (weather_override[1] == forced || forced < 0 || forced >= weather_row_count)
        return;
    weather_intensity = static_cast<float>(WEATHER_TABLE[forced].threshold);
    weather_value = weather_intensity;
    pte2ApplyWeather(static_cast<int>(weather_intensity));
    if (weather_override[1] == -1)
        weather_hold = applied_hold_s;
}

void draw_weather_debug_line(const weather_row& row)
{
    if (debug_log == nullptr || debug_level <= weather_debug_level)
        return;
    char text[96];
    std::snprintf(text, sizeof text, "Weather cond: %s Snow: %d, Rain: %d", row.name, current_weather.snow,
        current_weather.rain);
    draw_text_palette(text, screen_width, weather_debug_y, weather_debug_align, 0, weather_debug_colours, false);
}

void make_weather_effect(int kind)
{
    const bool rain = kind == weather_rain;
    const int count = weather_particle_count(config_mgr.getWeatherQuality(), rain);
    weather_effect = rain ? new (std::nothrow) dvFastWeatherFXRain(count) : new (std::nothrow) dvFastWeatherFX(count);
    if (weather_effect == nullptr)
        return;
    weather_effect->transform = weather_matrix;
    effects_manager.addEffect(weather_effect);
    weather_effect->placed = true;
    weather_effect->captureTransform();
    weather_effect->update(0.0f);
}

// A change of kind replaces the effect; too little rain or snow leaves none and asks again.
void choose_weather_effect(const weather_choice& choice)
{
    if (choice.kind == weather_kind)
        return;
    weather_kind = choice.kind;
    delete_weather_effect();
    TerrainShaderSet::instance()->setWeatherFactor(1.0f);
    if (choice.amount < min_weather_amount) {
        weather_kind = weather_none;
        return;
    }
    make_weather_effect(choice.kind);
}

// The particles stay centred on the eye: the effect takes the eye's turn, not its place.
void follow_eye()
{
    if (weather_effect == nullptr)
        return;
    weather_effect->captureTransform();
    weather_effect->transform = weather_matrix;
    weather_effect->transform.m[3][0] = 0.0f;
    weather_effect->transform.m[3][1] = 0.0f;
    weather_effect->transform.m[3][2] = 0.0f;
}

}  // namespace

void update_weather()
{
    dynamic* const player = player_craft;
    if (player == nullptr)
        return;
    const uint32_t now = weather_clock();
    const float scale = weather_exposure(*player);
    const bool feels = scale > 0.0f;
    follow_player(*player);
    if (gas_thunder_possible(feels) && gas_thunder.due(now))
        thunder(gas_thunder, now, gas_thunder_min_s, gas_thunder_span_s);
    apply_forced_row();
    const int row_index = std::max(0, weather_row_at(weather_level));
    weather_override[0] = weather_override[1] = row_index;
    const weather_row& row = WEATHER_TABLE[row_index];
    draw_weather_debug_line(row);
    choose_weather_effect(choose_weather_kind(row.name, current_weather.rain, current_weather.snow));
    if (weather_kind == weather_none)
        return;
    follow_eye();
    play_rain_sound(row.rain_volume * scale);
    play_wind_sound(row.wind_volume * scale);
    if (row.thunder_min_s > 0 && feels && storm_thunder.due(now))
        thunder(storm_thunder, now, row.thunder_min_s, row.thunder_max_s - row.thunder_min_s);
}

void reset_weather_kind()
{
    weather_kind = weather_none;
}

void delete_weather_effect()
{
    if (weather_effect == nullptr)
        return;
    effects_manager.removeEffect(weather_effect);
    delete weather_effect;
    weather_effect = nullptr;
}

void pause_weather_effect()
{
    if (weather_effect != nullptr)
        weather_effect->pause();
}

void resume_weather_effect()
{
    if (weather_effect != nullptr)
        weather_effect->resume();
}

void hold_weather()
{
    pause_weather_effect();
    play_rain_sound(0.0f);
    play_wind_sound(0.0f);
}
