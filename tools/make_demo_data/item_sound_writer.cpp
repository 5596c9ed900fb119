/*
 * Synthesises a WAV file for each distinct sound name in the item table. The table must be loaded
 * first, so the writer begins with read_item_kinds. Each entry becomes one file name, or one per
 * mode, and a set of names already met keeps a shared sound from being written twice.
 */
#include "tools/make_demo_data/item_sound_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/fp_gear.h"
#include "platform/audio/sound_file_writer.h"
#include "tools/make_demo_data/effect_synth.h"
#include "tools/make_demo_data/item_kinds_source.h"

namespace {

// The six sounds of a kind in table order: fire, reload, draw, put away, mode change, empty.
struct ItemSoundShape {
    EffectKind kind;
    float seconds;
};
constexpr ItemSoundShape item_sound_shapes[weapon_sound_count] = {
    {EffectKind::shot, 0.25f}, {EffectKind::hiss, 0.4f}, {EffectKind::shot, 0.08f},
    {EffectKind::shot, 0.08f}, {EffectKind::beep, 0.08f}, {EffectKind::beep, 0.05f},
};
// Weapons from this kind on with several modes number their fire and reload sounds by the mode.
constexpr int item_sound_first_numbered_kind = 5;
constexpr int item_sound_numbered = 2;

// The file name of a sound entry: the name without its "@loudness", the number when above 0.
std::string item_sound_file_name(const char* entry, int number)
{
    std::string name(entry);
    // Without an '@' find gives npos, which erase would reject by throwing; the size in its place
    // erases nothing. "zap@5" with number 2 becomes "ZAP2.WAV".
    name.erase(std::min(name.find('@'), name.size()));
    if (number > 0)
        name += std::to_string(number);
    // Upper case makes names that differ only in case count as one file. The cast matters because
    // toupper is undefined for negative values.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name + ".WAV";
}

bool item_sound_write(const std::filesystem::path& path, const ItemSoundShape& shape, uint32_t seed)
{
    std::vector<float> samples = synthesise_effect(shape.kind, seed);
    // Cuts the effect to the shape's length but never pads a shorter one.
    samples.resize(std::min(samples.size(), static_cast<size_t>(shape.seconds * static_cast<float>(effect_rate))));
    if (!platform::write_sound_file(path.string().c_str(), platform::SoundFileKind::wav_pcm16, 1, effect_rate, samples)) {
        std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

bool write_item_sounds(const DemoDataDirs& dirs)
{
    if (!read_item_kinds(dirs))
        return false;
    const std::filesystem::path folder = dirs.out / "soundfx";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::set<std::string> written;
    for (size_t kind = 0; kind < item_mgr_table.size(); ++kind) {
        const WeaponDef& def = item_mgr_table[kind];
        const bool numbered = static_cast<int>(kind) >= item_sound_first_numbered_kind && def.mode_count >= 2;
        for (int sound = 0; sound < weapon_sound_count; ++sound) {
            if (def.sounds[sound][0] == '\0')
                continue;
            const bool by_mode = numbered && sound < item_sound_numbered;
            // Numbered sounds run from 1 to mode_count, so three modes give 1, 2 and 3; others
            // pass once with 0, which adds no digit.
            for (int number = by_mode ? 1 : 0; number <= (by_mode ? def.mode_count : 0); ++number) {
                const std::string name = item_sound_file_name(def.sounds[sound], number);
                // Taken before the insert, so the first file gets 40 and the next 41. Repeated
                // names do not advance it, but reordering the table changes the seeds.
                const auto seed = static_cast<uint32_t>(40 + written.size());
                // A name met again is skipped, so the first entry to use it decides its shape.
                if (written.insert(name).second && !item_sound_write(folder / name, item_sound_shapes[sound], seed))
                    return false;
            }
        }
    }
    return true;
}
