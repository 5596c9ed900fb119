// "COMMLINK": the captain's log viewer, and the page that delivers command's messages.
#pragma once

// 0 log view, 1 clearing asked, 2 large-log confirmation, 5 KIA, 6 rules of engagement, 7 court
// martial pending, 8 court martial lost, 9 court martial won, 12 statistics, 14 KIA in instant
// action, 15 MIA, 16 scenario end in instant action, 17 scenario end.
extern int commlink_mode;
// The court-martial number that followed the reason's letter.
extern int commlink_cma_count;

// The mode a reason text asks for; -1 for a letter that names no message.
int commlink_mode_for_reason(const char* reason, bool instant_action);

// Whether the court martial is lost: a number above 7 always loses; otherwise the violations plus
// twice the number against a random draw of 0..30.
bool court_martial_lost(int violations, int number);

// Deletes the log and starts a fresh one, unless the log is being viewed (mode 0).
void delete_log();
