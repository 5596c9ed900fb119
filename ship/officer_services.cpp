#include "ship/gamer.h"

// TODO(stand-in): the medics' duty rotation is not built yet; the medics keep their duties.
void GAMER_CLASS::medicRotation()
{
}

// TODO(stand-in): the engineers' duty rotation and repair choice are not built yet; the engineers
// keep their duties.
void GAMER_CLASS::engineerRotation()
{
}
