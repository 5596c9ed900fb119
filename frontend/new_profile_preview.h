// The new-profile form's preview area: the career picture, the asset picture with its fighter
// loadout, or the gear list of the chosen profile.
#pragma once

#include <string>
#include <vector>

struct NewProfileForm;

inline constexpr int preview_asset = 0;
inline constexpr int preview_gear = 1;
inline constexpr int preview_career = 2;

// "name.3d" -> "name.bmp": the asset picture beside its model file.
std::string asset_picture_name(const char* model);

// "<count>x <item name>" per item of the ten loadout entries, in item order; empty when the
// asset type shows no loadout.
std::vector<std::string> loadout_lines(const NewProfileForm& form);

// Saves the area's background (once per form opening) and frees the pictures.
void preview_open();
void preview_close();
// Restores the background and draws the preview of the mode.
void preview_draw(const NewProfileForm& form, int mode, bool roam);
// Draws the chosen gear profile's lists with their headings.
void gear_preview_draw();
