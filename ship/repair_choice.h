// The chief engineer's choice of what his engineers repair next.
#pragma once

class GAMER_CLASS;

// When the chief engineer is skilled enough and hands fit engineers stand by: chooses the most
// pressing repair, starts it unless it runs or is suspended, and puts the hands on it (the base's
// repair crew instead when docked). True when a repair was chosen.
bool man_next_repair(GAMER_CLASS& record, int hands);
