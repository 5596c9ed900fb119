// The capture reticle of the object view: where the object the player's craft tows lies from the
// tow anchor, its range and whether it can be taken in tow.
#pragma once

struct dynamic;

// Draws over the panel left..right, top..bottom (pixels) for the object the player's craft tows.
void capture_reticle_draw(int left, int right, int top, int bottom, const dynamic& object);

// Whether following the tow chain on from `from` reaches `target`: taking `from` in tow would
// then close a loop.
bool tow_chain_reaches(const dynamic* from, const dynamic* target);
