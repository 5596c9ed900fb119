// A vertex/pixel shader pair or an effect, rebuilt from its source after every device reset.
#pragma once

// TODO(stand-in): the shader programs build their device objects from their source files; until
// then a program owns nothing, and the renderer only calls these two around a device reset.
class ShaderProgram
{
public:
    void create();
    void release();
};
