// Lights up a loaded picture: the chosen row of the profile screens is drawn on a brightened copy
// of the row button.
#pragma once

struct ui_bitmap;

// Multiplies the colour channels of the bitmap's texture by 1.5, each kept within its range;
// render targets and textures that cannot be locked are left alone. Returns 0.
int texture_brighten(const ui_bitmap& bitmap);

// One pass over locked pixels of the renderer's format code (16-bit 5-6-5, 24-bit or 32-bit);
// other formats are left unchanged.
void brighten_pixels(void* pixels, int format, int pitch, int width, int height);
