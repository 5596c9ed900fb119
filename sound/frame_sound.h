// Sound services called once per frame and by the menus.
#pragma once

struct dynamic;

// Plays a named effect once: at the object when one is given (3-D), else panned from -1 (left) to
// 1 (right). Volume is a factor before the effects setting; loudness 0 keeps the default fall-off,
// otherwise it sets how far the sound carries (60 a metre, each 10 more ten times as far). The
// follow-up, when given, plays after it.
void play_sound(const char* name, const char* follow_up, const dynamic* source, float pan, float volume,
    float loudness);
// Queues a voice after those already queued; dropped when not played within the lifetime in game
// minutes. Queueing a name already waiting only renews its lifetime.
void queue_sound(const char* name, int lifetime);
// Stops every effect entry and forgets the loop state.
void sound_stop_all();
// Silences every playing entry and forgets the loop state.
void sound_mute_all();
// Advances the music; with effects on, plays the voices and chatter, places the sounds and the
// listener and updates the device.
void sound_update();
// Starts the next music track when none is loaded or the loaded one has ended (sound/music_list.cpp).
// 1 when music is on but there is no track to play, else 0.
int update_music();
