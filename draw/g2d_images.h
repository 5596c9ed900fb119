// Bitmaps on the screen and in the world, static noise, world lines and the screenshot.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct Bitmap;

// Texel rectangle of the bitmap stretched over the screen rectangle. Modes: 0 and 1 additive,
// 2 (source alpha, zero), 3 alpha blend, 4 opaque copy, others keep the blend set before.
void draw_bitmap(float top, float bottom, float left, float right, Bitmap* bitmap, float srcTop, float srcBottom,
    float srcLeft, float srcRight, int mode, uint32_t argb);
// One cell of a sheet of equal cells, alpha-blended.
void draw_bitmap_cell(float left, float top, float right, float bottom, uint32_t argb, int cell, int cellWidth,
    int cellHeight, float srcTop, float srcBottom, Bitmap* bitmap);
// Corners top-left, top-right, bottom-right, bottom-left.
void draw_bitmap_corners(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
    float srcLeft, float srcTop, float srcRight, float srcBottom, Bitmap* bitmap, int mode, uint32_t argb);
// The same drawn at once; modes 0 blending off, 2 alpha blend, others additive.
void draw_bitmap_corners_direct(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
    float srcLeft, float srcTop, float srcRight, float srcBottom, Bitmap* bitmap, int mode, uint32_t argb);
// The whole bitmap over the rectangle, both ends included; modes as draw_bitmap_corners_direct.
void draw_tiled_image(int top, int bottom, int left, int right, Bitmap* bitmap, int mode, uint32_t argb);
// The whole bitmap on the parallelogram of corners 0 (bottom-left), 1 (along the bottom) and
// 3 (up the left edge), in world positions.
void draw_tiled_image_3d(const frame3d& frame, Bitmap* bitmap, const vec3d corners[4]);
// Noise in live palette colour 255 over the rectangle (the look of a damaged display).
void draw_static_noise(int left, int top, int right, int bottom);
void draw_level_bars(int left, int top, int right, int bottom, const uint8_t* levels1, const uint8_t* levels2);

// A line between two world positions; with limit set, points deeper than 50000 are pulled in.
void draw_line_3d(const frame3d& frame, const vec3d& p1, const vec3d& p2, uint32_t argb, bool limit);

// While one stands, the lines of draw_line_3d are held and reach the screen together, in their
// order, when it goes: one draw instead of one each. Stand one only round a run of those lines,
// since anything else drawn meanwhile would reach the screen before them.
class world_line_batch {
public:
    world_line_batch();
    ~world_line_batch();
    world_line_batch(const world_line_batch&) = delete;
    world_line_batch& operator=(const world_line_batch&) = delete;
};

// Saves the back buffer as a PNG; a failure is reported and the game goes on.
void take_screenshot(const char* path);
