// The string table of the mission scripts.
#pragma once

void script_strings_free();
