// A numbered series of pictures ("fire00.tga", "fire01.tga", ...) loaded as renderer textures, one
// per frame.
#pragma once

#include <vector>

class FrameSequence {
public:
    FrameSequence() = default;
    ~FrameSequence() { release(); }
    FrameSequence(const FrameSequence&) = delete;
    FrameSequence& operator=(const FrameSequence&) = delete;

    // Loads frames 00 up to at most `max` - 1 of the base name, in the first of bmp, tga and png
    // whose frame 00 exists, stopping at the first frame missing or failing to load. 1 when no
    // frame 00 exists, else 0.
    int load(const char* base, int max);
    // The texture of frame i; past the last frame it wraps when asked, else the last frame.
    // -1 for a negative index or an empty sequence.
    int frame(int i, bool wrap) const;
    // Releases every loaded texture.
    void release();
    int count() const { return static_cast<int>(textures_.size()); }

private:
    std::vector<int> textures_;
};
