// The fixed-function states every terrain draw starts from, the renderer wrappers the terrain
// draws share, and the draw of the patch groups.
#pragma once

// Sampler addressing and texture coordinate sets, then the stage and blend states of pass type
// 1..11; any other type sets only the first two.
void pte2SetPassStates(int type);
// What grass and flocks start from: pass 11, blending and depth writes on, the sky light as the
// texture factor.
void pte2SetVegetationStates();
void pte2SetTexture(int texture, int stage);
// Two primitives of 24-byte vertices: position, diffuse colour, one texture coordinate pair.
void pte2DrawFan(const void* vertices, int primitive_type);

enum pte_patch_kind { pte_patches_sea_floor = 0, pte_patches_base = 1, pte_patches_layers = 2 };
// Draws the patch groups of the last window build of one kind.
void pte2DrawPatches(int kind);
