// What the weapon, mine and probe launchers' reloads share.
#pragma once

class GAMER_CLASS;

// The officer at the crew position reloads a launcher only while on station and skilled enough;
// otherwise the launcher is left empty.
bool launcher_officer_can_reload(const GAMER_CLASS& record, int position);
