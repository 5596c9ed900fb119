// Which objects may leave a fight.
#pragma once

struct dynamic;

// Persons, close-air craft to cruisers, and carriers that fly may withdraw.
bool withdraws(const dynamic& o);
