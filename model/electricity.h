// A node's electricity: the bolts are drawn with the effects manager's particle program, shared
// quad buffers and textures, the glow with the shader manager's lighting program.
#pragma once

// The most bolts a node carries: three "MotionPos" entries each, within the program's 200.
inline constexpr int max_electric_bolts = 50;
