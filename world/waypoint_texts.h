// The display texts of waypoint action codes.
#pragma once

// The text of the code's key; "UNASSIGNED" for a code without one.
const char* waypoint_action_text(int code);
