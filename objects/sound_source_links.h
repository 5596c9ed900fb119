// The game's answers to the sound engine about the objects its sounds come from.
#pragma once

// Hands the answers to the sound engine (sound_source_links).
void link_sound_sources();
