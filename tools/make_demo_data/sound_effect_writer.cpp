/*
 * Builds one map from file name to kind of sound, then synthesises and writes a file in soundfx/
 * for each entry. The map is filled from the fixed names, then the numbered families, then
 * soundfx.ini, and the first source to add a name decides its kind. The name also drives the rest:
 * it seeds the synthesiser and selects the stereo or ADPCM form. Names are therefore kept in upper
 * case throughout, and nothing is written until the ini has been read.
 */
#include "tools/make_demo_data/sound_effect_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/audio/sound_file_writer.h"
#include "tools/make_demo_data/effect_synth.h"

namespace {

struct EffectName {
    const char* name;
    EffectKind kind;
};

// Effects the game names in its code.
const EffectName effect_names[] = {
    {"CC_ENGINE_ON1.WAV", EffectKind::engine},
    {"FIGHTER_ENGINE_ON_SPACE1.WAV", EffectKind::engine},
    {"FIGHTER_ENGINE_ON_PLANET1.WAV", EffectKind::hiss},
    {"FIGHTER_ENGINE_ON_PLANET2.WAV", EffectKind::hiss},
    {"NAVAL_ENGINE_ON1.WAV", EffectKind::engine},
    {"NAVAL_ENGINE_ON2.WAV", EffectKind::engine},
    {"NAVAL_ENGINE_ON4.WAV", EffectKind::engine},
    {"VEHICLE_ENGINE_ON2.WAV", EffectKind::engine},
    {"MAINLOOP_TOW_ARRIVE2.WAV", EffectKind::engine},
    {"JETPACK_ON.WAV", EffectKind::hiss},
    {"PLAYER_O2_REBREATHER.WAV", EffectKind::hiss},
    {"PLAYER_O2_REBREATHER2.WAV", EffectKind::hiss},
    {"WIND_HEAVY.WAV", EffectKind::hiss},
    {"RAIN.WAV", EffectKind::hiss},
    {"TURRET1.WAV", EffectKind::rattle},
    {"CC_GUN1.WAV", EffectKind::shot},
    {"CC_GUN2.WAV", EffectKind::shot},
    {"FC_GUN1.WAV", EffectKind::shot},
    {"FC_GUN2.WAV", EffectKind::shot},
    {"OC_GUN1.WAV", EffectKind::shot},
    {"OC_GUN2.WAV", EffectKind::shot},
    {"MISSILE_LAUNCH1.WAV", EffectKind::blast},
    {"MISSILE_LAUNCH3.WAV", EffectKind::blast},
    {"HIT_NO_SHIELD1.WAV", EffectKind::shot},
    {"HIT_SHIELD3.WAV", EffectKind::shot},
    {"PLAYER_BODYHIT.WAV", EffectKind::shot},
    {"WATER_SPLASH_SMALL.WAV", EffectKind::shot},
    {"WATER_SPLASH_BIG.WAV", EffectKind::blast},
    {"FGRENADE_EXPLODE1.WAV", EffectKind::blast},
    {"SGRENADE_EXPLODE2.WAV", EffectKind::blast},
    {"TRANSPORTER.WAV", EffectKind::hiss},
    {"BEEP01.WAV", EffectKind::beep},
    {"BEEP02.WAV", EffectKind::beep},
    {"BEEP07.WAV", EffectKind::beep},
    {"BEEP10.WAV", EffectKind::beep},
    {"BEEP11.WAV", EffectKind::beep},
    {"BEEP12.WAV", EffectKind::beep},
    {"TWEET.WAV", EffectKind::beep},
    {"FE01.WAV", EffectKind::beep},
    {"FE03.WAV", EffectKind::beep},
    {"FE04.WAV", EffectKind::beep},
    {"FE06.WAV", EffectKind::beep},
    {"FE09.WAV", EffectKind::beep},
    {"KLAXXON.WAV", EffectKind::alarm},
    {"PLAYER_CHOKE.WAV", EffectKind::voice},
    {"PLAYER_O2_INHALE.WAV", EffectKind::voice},
    {"SHIP_CHATTER1.WAV", EffectKind::voice},
    {"SHIP_CHATTER2.WAV", EffectKind::voice},
    {"SHIP_CHATTER3.WAV", EffectKind::voice},
    {"SHIP_CHATTER4.WAV", EffectKind::voice},
    {"DVV4.WAV", EffectKind::voice},
    {"DVV5.WAV", EffectKind::voice},
    {"DVV7.WAV", EffectKind::voice},
    {"DVV9.WAV", EffectKind::voice},
    {"DVV82ANO.WAV", EffectKind::voice},
    {"DVV82BNO.WAV", EffectKind::voice},
    {"DVV82JNO.WAV", EffectKind::voice},
    {"DVV83CCM.WAV", EffectKind::voice},
    {"DVV83KCM.WAV", EffectKind::voice},
    {"DVV86ITO.WAV", EffectKind::voice},
    {"DVV86JTO.WAV", EffectKind::voice},
    {"DVV86WTO.WAV", EffectKind::voice},
    {"DVV87PTO.WAV", EffectKind::voice},
    {"DVV88DTO.WAV", EffectKind::voice},
    {"DVV88HTO.WAV", EffectKind::voice},
    {"DVV88ITO.WAV", EffectKind::voice},
};

// Numbered families the game picks from at random.
struct EffectFamily {
    // Must hold exactly one %d, since it goes to snprintf with a single int, and the finished name
    // must fit the 40-byte buffer in effect_list with its terminator.
    const char* format;
    int first;
    // Inclusive: 0 to 4 stands for five files, GUN0.WAV to GUN4.WAV.
    int last;
    EffectKind kind;
};

const EffectFamily effect_families[] = {
    {"GUN%d.WAV", 0, 4, EffectKind::shot},
    {"TURRET%d.WAV", 0, 3, EffectKind::shot},
    {"EXPLODE_SPACE%d.WAV", 1, 5, EffectKind::blast},
    {"EXPLODE_PLANET%d.WAV", 1, 8, EffectKind::blast},
    {"PLAYER_PAIN%d.WAV", 1, 3, EffectKind::voice},
    {"PLAYER_DEATH%d.WAV", 1, 3, EffectKind::voice},
};

// One file of each further kind the game reads.
constexpr const char* effect_stereo = "FE09.WAV";
// Both special names are compared with the map's keys, so each must match a listed name exactly,
// in upper case. A name that is not in the map would simply yield no file of that format.
constexpr const char* effect_adpcm = "KLAXXON.WAV";

// Brings names from the ini to the spelling of the built-in tables, so that the same effect in
// another case does not become a second entry. The lambda takes unsigned char because toupper is
// undefined for negative values other than EOF.
std::string effect_upper(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return name;
}

// The 32-bit FNV-1a hash of the name. It depends on nothing else, so a sound keeps its seed when
// other entries are added or removed, while renaming it changes the seed. The uint8_t cast stops a
// signed char above 127 from being sign-extended into the upper bits.
uint32_t effect_seed(const std::string& name)
{
    uint32_t seed = 2166136261u;
    for (const char c : name)
        seed = (seed ^ uint8_t(c)) * 16777619u;
    return seed;
}

// The voice file of every entry of soundfx.ini: the first word of each line that is not a comment.
bool effect_voices_of_ini(const std::filesystem::path& path, std::map<std::string, EffectKind>& sounds)
{
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "make_demo_data: cannot read %s\n", path.string().c_str());
        return false;
    }
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string first;
        // A blank line yields no word. Extraction skips leading blanks, so an indented '!' still
        // marks a comment, and a carriage return at the line end never becomes part of the name.
        if (!(words >> first) || first[0] == '!')
            continue;
        first = effect_upper(first);
        // The size test turns away a bare ".WAV". First words without that ending are passed over
        // without a message.
        if (first.size() > 4 && first.ends_with(".WAV"))
            sounds.emplace(first, EffectKind::voice);
    }
    return true;
}

// Hands back the map and reports through ok whether the ini could be read; when it is false the
// map holds just the built-in names. emplace leaves an existing key alone, so the order of the
// three sources matters: TURRET1.WAV is listed as a rattle and stays one, although the TURRET%d
// family comes later with shot.
std::map<std::string, EffectKind> effect_list(const DemoDataDirs& dirs, bool& ok)
{
    std::map<std::string, EffectKind> sounds;
    for (const EffectName& effect : effect_names)
        sounds.emplace(effect.name, effect.kind);
    for (const EffectFamily& family : effect_families) {
        for (int n = family.first; n <= family.last; ++n) {
            char name[40];
            std::snprintf(name, sizeof name, family.format, n);
            sounds.emplace(name, family.kind);
        }
    }
    ok = effect_voices_of_ini(dirs.source / "defs" / "soundfx.ini", sounds);
    return sounds;
}

bool effect_write(const std::filesystem::path& folder, const std::string& name, EffectKind kind)
{
    std::vector<float> samples = synthesise_effect(kind, effect_seed(name));
    int channels = 1;
    platform::SoundFileKind format = platform::SoundFileKind::wav_pcm16;
    if (name == effect_stereo) {
        // The second channel a little later, so the two differ.
        std::vector<float> stereo(samples.size() * 2, 0.0f);
        // Samples are interleaved left, right. With the delay of 200 samples, frame 0 is
        // samples[0] and silence, and frame 200 is samples[200] and samples[0]. The length in
        // frames is unchanged, so the last 200 samples are not heard on the right.
        for (size_t i = 0; i < samples.size(); ++i) {
            stereo[2 * i] = samples[i];
            stereo[2 * i + 1] = i >= 200 ? samples[i - 200] : 0.0f;
        }
        samples = std::move(stereo);
        channels = 2;
    } else if (name == effect_adpcm) {
        format = platform::SoundFileKind::wav_ima_adpcm;
    }
    const std::string path = (folder / name).string();
    if (!platform::write_sound_file(path.c_str(), format, channels, effect_rate, samples)) {
        std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool write_sound_effects(const DemoDataDirs& dirs)
{
    bool ok = false;
    const std::map<std::string, EffectKind> sounds = effect_list(dirs, ok);
    if (!ok)
        return false;
    const std::filesystem::path folder = dirs.out / "soundfx";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto& [name, kind] : sounds) {
        // The first file that cannot be written ends the step; those already written stay in the
        // folder. This is also where a folder that could not be created shows up.
        if (!effect_write(folder, name, kind))
            return false;
    }
    return true;
}
