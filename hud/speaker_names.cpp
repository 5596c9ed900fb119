#include "hud/speaker_names.h"

#include "ship/gamer.h"

// TODO(stand-in): the post names, call signs, story characters and portrait tables are not
// built yet; speakers are named by the crew table and have no portrait.
const char* speaker_name(int slot)
{
    return gamer != nullptr ? gamer->crewName(slot) : "";
}

const char* crew_portrait_file(int slot)
{
    (void)slot;
    return nullptr;
}

// TODO(stand-in): the pilots' voice codes are not built yet; every pilot has the code "PL".
const char* pilot_voice_code(int pilot)
{
    (void)pilot;
    return "PL";
}
