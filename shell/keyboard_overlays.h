// The keyboard overlays: message entry and the orders overlay.
#pragma once

// 0 none; 1-3 message entry; 11-13 orders overlay. While non-zero the keyboard is the overlay's.
extern int overlay_state;
