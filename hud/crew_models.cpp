#include "hud/crew_models.h"

#include "ship/gamer.h"

// TODO(stand-in): the crew's model tables (officers, pilots, engineers, medics, marine types,
// guests) are not built yet; the player has his own model and everybody else the plain officer's.
const char* crew_model_file(int id)
{
    if (id == 0 && gamer != nullptr && gamer->selfModel[0] != '\0')
        return gamer->selfModel;
    return "OFFICER_M.3D";
}

// TODO(stand-in): the person classes carry no class ids yet; every crew member answers 0.
int16_t crew_class_id(int id)
{
    (void)id;
    return 0;
}
