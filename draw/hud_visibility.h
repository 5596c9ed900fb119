// Whether the HUD is drawn this frame.
#pragma once

extern int hud_visible;
