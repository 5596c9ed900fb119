// The weather loops of a planet surface, heard without a place.
#pragma once

// A volume of 0 or less restarts the loop silent; a later positive volume makes it heard.
void play_wind_sound(float volume);
void play_rain_sound(float volume);
