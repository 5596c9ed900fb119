// The open popup menus' frame service.
#pragma once

// Serves and draws the open menus for this frame.
void menus_update();
