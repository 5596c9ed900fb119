// The player record's records of the command craft's deployed ground units: the team records.
#pragma once

class TEAM_CLASS;

inline constexpr int atv_unit_count = 16;

// The record of ground unit 0-15 in the player record; null outside that range or without a
// record.
TEAM_CLASS* atv_record_at(int unit);
