// Tests of crew slot ids by the group of persons they hold.
#pragma once

// The crew member of slot id is a marine (77-116) of the space force kind.
bool is_space_force_marine(int id);
