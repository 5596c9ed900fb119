// Placeholder art of the front-end pages: the page background, the configuration page's title
// with its tabs, arrows, the screen-menu drop-downs, the pop-up list corners and the exit
// confirmation with its two buttons.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_page_art(const DemoDataDirs& dirs);
