// The two vegetation programs: quads turned about the vertical axis to face the camera and faded
// with view depth; the grass's also sways the blades' tops in the wind.
#pragma once

namespace platform::gpu {
class VertexShader;
class VertexDeclaration;
}  // namespace platform::gpu

struct billboard_program {
    platform::gpu::VertexShader* shader;
    platform::gpu::VertexDeclaration* declaration;
};
extern billboard_program billboard_shader;  // trees
extern billboard_program grass_shader;

// Each builds its program once the Direct3D renderer exists; a failure leaves it null with a line
// in the engine log, and the pass draws without it.
void pte2CreateBillboardShader();
void pte2CreateGrassShader();
// The constants of the tree and the grass draws from the renderer's view and projection; the grass
// one advances the wind first.
void pte2SetBillboardConstants(float fade_scale);
void pte2SetGrassConstants(float fade_scale);
