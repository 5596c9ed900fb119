// Masks a map texture to a round or shaped outline once, and takes the mask off again.
#pragma once

// With a mask name, an unmasked texture takes the mask's first byte per pixel as its alpha;
// without one, a masked texture becomes opaque again. Only 32-bit textures are touched. Returns
// what unlocking the texture returns.
int texture_apply_alpha_mask(int texture, const char* mask_name);
