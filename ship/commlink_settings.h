// How the comm panel shows messages; set from the command menus and kept in the world save.
#pragma once

extern int comm_delay;  // display time factor: a message stays (delay + 1) times its time
extern int comm_lines;  // text rows of the panel, 2-8
extern int comm_icons;  // portrait slots of the panel, 1-8
