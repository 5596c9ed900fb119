/*
 * Runs the station service only while the person's busy field is nonzero.
 */
#include "ai/on_foot_actions.h"

#include "ai/station_service.h"
#include "objects/dynamic.h"

dynamic* fp_use_target = nullptr;

void fp_actions(dynamic* person, int ms)
{
    if (person->fp_busy != 0)
        fp_station_service(*person, ms);
}
