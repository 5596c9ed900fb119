// Who speaks on the comm panel: display names and portrait files of speakers.
#pragma once

// Display name of a comm speaker (0 the player, 1-8 officers, 9-16 pilot call signs).
const char* speaker_name(int slot);
// Bitmap file of the speaker's portrait, or null when he has none.
const char* crew_portrait_file(int slot);
// Two-letter code of a pilot's voice files (pilot index 0-7).
const char* pilot_voice_code(int pilot);
