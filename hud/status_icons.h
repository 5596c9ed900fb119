// System status icons of the craft status page: an icon sheet cell coloured by the health of the
// ship systems it stands for, zooming in from the whole page when one of them has just been hit.
#pragma once

#include <cstdint>

struct Bitmap;

// The systems one icon stands for.
struct system_icon_list {
    int count;
    const int* systems;
};

// The icon sheet the page has chosen; cells of 32 x 32 texels.
extern Bitmap* system_icon_sheet;

void system_icon_draw(int x, int y, int width, int height, int icon, const system_icon_list& list);
void fighter_system_icon_draw(int x, int y, int width, int height, int icon, const system_icon_list& list);
void shuttle_system_icon_draw(int x, int y, int width, int height, int icon, const system_icon_list& list);
void vehicle_system_icon_draw(int x, int y, int width, int height, int icon, const system_icon_list& list);
// One icon cell in the colour; with the hit flag it grows toward the whole viewport for 500 ms.
void system_icon_blit(int x, int y, int width, int height, uint32_t argb, int icon, bool hit);
