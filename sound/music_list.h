// The background music: every Ogg Vorbis file of soundfx/music under the working directory, in a
// shuffled order that starts with the main theme, streamed one track at a time. `update_music`
// (sound/frame_sound.h) moves on when a track ends.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_buffer.h"

// Disk path of every music file found.
extern std::vector<std::string> music_paths;
// The play order: indices into music_paths.
extern std::deque<int> music_playlist;
// Position in music_playlist of the current track; -1 before the first.
extern int music_index;
// The stream now loaded; null when none.
extern std::unique_ptr<platform::sndBuffer> music_track;

void music_build_playlist();
// Starts reading the playlist's first track on a thread of its own; the first update_music after
// it is read plays it, and until then update_music waits for nothing. music_stop takes it even
// while it is being read.
void music_prefetch();
// Frees the track and one being read, before the sound device goes.
void music_release();
// Plays the current track from its start. Returns 0.
int music_start();
// Stops the track (the next update_music moves on to the following one). Returns 0.
int music_stop();
int music_next();
// Steps back so that the next update_music plays the track before the current one. Returns 0.
int music_previous();
// 1 when no track is loaded or music is off, else 0.
int music_mute();
int music_unmute();
