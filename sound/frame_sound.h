// Sound services called once per frame and by the menus.
#pragma once

struct dynamic;

// Plays a named effect, optionally at an object.
void play_sound(const char* name, const char* follow_up, const dynamic* source, int pan, float volume, int loudness);
// Queues a sound after those already queued; dropped when not played within expiry_ms.
void queue_sound(const char* name, int expiry_ms);
// Stops every effect channel and forgets the looping sounds.
void sound_stop_all();
// Advances the music, places the listener and updates the device.
void sound_update();
// The looping sounds of the player's craft.
void update_player_loop_sounds(const dynamic* player);
// Starts the next music track when none is loaded or the loaded one has ended (sound/music_list.cpp).
// 1 when music is on but there is no track to play, else 0.
int update_music();
