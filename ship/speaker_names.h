// Who speaks on the comm panel: display names and portrait files of speakers, the officers' post
// names and the pilots' voice codes.
#pragma once

// Speakers -1 to -33 are the extra voices of missions: story characters, then generic crew.
inline constexpr int extra_speaker_count = 33;

// Display name of a comm speaker: 0 the player, 1-8 the officers' posts, 9-16 pilot call signs,
// -1 to -33 the extra speakers; any other number the name a mission has set, else the text of
// "INFO_EXTERNAL".
const char* speaker_name(int speaker);
// The name a mission script gives to speakers from outside the ship; null while none is set.
extern const char* script_speaker_name;

// Bitmap file of the portrait of a crew slot id or an extra speaker; null when there is none.
const char* crew_portrait_file(int id);
// The speaker a portrait file stands for (any letter case): officers 1-8, pilots 9-16, extra
// speakers their negative number, the player's portraits and anything else 0.
int portrait_slot_of(const char* file);

// Two-letter code of a pilot's voice files (pilot index 0-7); "" outside.
const char* pilot_voice_code(int pilot);
// 0 in the command craft; otherwise the crew slot id of the copilot aboard the player's fighter,
// 0 when none.
int copilot_slot_of_player_craft();

// Fills the post names (0 the ship's computer, 1-8 the officers) from the display texts.
void post_names_init();
// The localised name of post 0-8; "" outside.
const char* post_name(int post);
