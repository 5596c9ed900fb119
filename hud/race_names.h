// The races' names as the game shows and logs them.
#pragma once

// The three-letter form of a race code 0 to 14; "" for any other code.
const char* race_abbrev(int race);

// The display name of a race code 0 to 14; "" for any other code.
const char* race_name(int race);

// The display name of a caste code; "---" outside the table.
const char* caste_name(int caste);
