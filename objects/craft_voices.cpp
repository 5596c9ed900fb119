/*
 * Sends crew lines to comm_message at one shared priority and plays craft effects through
 * play_sound.
 */
#include "objects/craft_voices.h"

#include <cstdio>

#include "core/text_table.h"
#include "ship/comm_messages.h"
#include "sound/frame_sound.h"

namespace {

constexpr int voices_priority = 15;

}  // namespace

void crew_say(int speaker, const char* key, int duration_ms, int mode)
{
    // Holds a key of up to 27 characters plus .WAV and the final null; snprintf cuts off anything
    // longer.
    char voice[32];
    std::snprintf(voice, sizeof voice, "%s.WAV", key);
    comm_message(speaker, text_lookup(key), voice, duration_ms, voices_priority, mode);
}

void crew_show(int speaker, const char* key, int duration_ms, int mode)
{
    comm_message(speaker, text_lookup(key), nullptr, duration_ms, voices_priority, mode);
}

void craft_sound(const dynamic& craft, const char* name)
{
    play_sound(name, nullptr, &craft, 0.0f, 1.0f, 0.0f);
}
