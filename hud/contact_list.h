// The HUD's contact list.
#pragma once

// Entries of the contact list; -1 makes the HUD rebuild it.
extern int contact_count;
