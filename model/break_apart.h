// The break-apart of a destroyed model: every node below the root flies off as a piece.
#pragma once

// Smoke trails of breaking pieces are made only while this is set; the frame's drawing raises it.
// TODO(stand-in): nothing in the frame's drawing sets or clears it yet; it stays true.
extern bool effect_trails_allowed;
