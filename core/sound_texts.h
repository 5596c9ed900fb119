// The crew report texts of soundfx.ini: each voice file with the text shown for it.
#pragma once

#include <string>
#include <vector>

struct SoundfxEntry {
    std::string text;        // upper case, format directives keep their letters
    std::string sound_name;  // the voice file name without extension

    const std::string& soundName() const { return sound_name; }
};

inline constexpr int soundfx_entry_count = 483;

// Exactly soundfx_entry_count entries in file order (unfilled ones empty) once loaded; empty
// before.
extern std::vector<SoundfxEntry> soundfx_entries;

// 0 at once when the table exists; otherwise reads soundfx.ini into a new table. Lines beyond
// the table's size are left out with a logged line. 1 when the file is missing or refused; no
// table is kept then, so a later call reads the file again.
int load_soundfx_ini();

// Frees the table.
void soundfx_free();
