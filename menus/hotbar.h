// The hot-button bar.
#pragma once

// Looks the tool-tip texts of the hot buttons up in the text table again.
void hotbar_init_texts();
// Serves and draws the bar for this frame.
void hotbar_update();
