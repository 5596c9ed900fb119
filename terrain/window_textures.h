// Copies of the cell window's maps into textures, converted to the texture's format.
#pragma once

#include <cstdint>

// The map shifted so that the view's cell lands on texel (128, 128).
void pte2UploadWindowMap(int texture, const uint32_t (&map)[256][256]);
