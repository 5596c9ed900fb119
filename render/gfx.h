// The renderer interface, through the global `renderer`.
#pragma once

// TODO(stand-in): only the operations that start-up, the window and shutdown call; the renderer
// builds the whole interface and its Direct3D-shaped implementation, and creates `renderer`.
class Gfx {
public:
    virtual ~Gfx() = default;

    virtual bool isDirect3D() const = 0;
    virtual void beginScene() = 0;
    virtual void endScene() = 0;
    // Presents the frame from the texture (-1: the back buffer itself) placed at (x, y).
    virtual void flip(int texture, int x, int y) = 0;
    virtual void resetDevice(void (*progress)(float)) = 0;
    virtual void showCursor(bool visible) = 0;
    virtual void setCursorPosition(int x, int y) = 0;
    virtual void setCursorImage(const char* name, int hot_x, int hot_y) = 0;
    virtual void setDisplayMode(bool windowed, int width, int height, int depth, int refresh, int flags) = 0;
    virtual void setReservedOption(bool on) = 0;
    virtual void setImmediateTextureLoad(bool on) = 0;
    virtual void setSpecular(bool on) = 0;
    virtual void releaseTexture(int texture) = 0;
    virtual void stopLoaderThreads() = 0;
};

// The one renderer; null until start-up creates it and after the window is destroyed.
extern Gfx* renderer;
