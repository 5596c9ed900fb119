#include "render/screen_font.h"

// TODO(stand-in): no atlas or batched text yet.
void ScreenFont::releaseDeviceObjects()
{
}

void ScreenFont::restoreDeviceObjects()
{
}

void ScreenFont::flush()
{
}

void ScreenFont::drawWorldLine(float x1, float y1, float z1, float x2, float y2, float z2, uint32_t colour)
{
}

void ScreenFont::drawScreenLine(float x1, float y1, float x2, float y2, uint32_t colour)
{
}
