// Which objects the player may board or take over.
#pragma once

struct dynamic;

// The player may board or take over an object of this one's type.
bool player_may_board(const dynamic& object);
