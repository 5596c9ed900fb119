// A screen font: a glyph atlas on the device with its batched text.
#pragma once

#include <cstdint>

// TODO(stand-in): the font issue builds the atlas and the text batches; the renderer's font
// table holds none yet and only calls these around a device reset and at the end of a scene.
class ScreenFont
{
public:
    void releaseDeviceObjects();
    void restoreDeviceObjects();
    void flush();
    // Debug lines with their own device states: depth-tested in world space, or in screen pixels.
    void drawWorldLine(float x1, float y1, float z1, float x2, float y2, float z2, uint32_t colour);
    void drawScreenLine(float x1, float y1, float x2, float y2, uint32_t colour);
};
