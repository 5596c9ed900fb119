// The terrain engine's texture calls on the renderer.
#pragma once

#include <cstdint>

// Gfx::loadTexture with R8G8B8 when format 0 is given, and the terrain flag 0x20 added.
int pte2LoadTexture(const char* file, int format, uint32_t flags);
// Gfx::loadTexture as A8R8G8B8 when that is the renderer's default format, else A4R4G4B4; flag
// 0x20 added.
int pte2LoadTerrainTexture(const char* file, uint32_t flags);
// Gfx::releaseTexture unless the handle is 0.
void pte2ReleaseTexture(int texture);
// The mean colour 0x00RRGGBB of a texture rectangle; (128, 128, 128) for formats without a
// plain RGB layout.
uint32_t pte2AverageColour(int texture, int x, int y, int width, int height);
