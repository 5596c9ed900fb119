// The string table of the mission scripts.
#pragma once

void script_strings_free();

// The text of a string-table entry; "" for index 0, a negative index (taken as 16 bits) or one
// past the table. Never null.
const char* script_string(int index);
