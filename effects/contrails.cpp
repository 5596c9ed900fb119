#include "effects/contrails.h"

dvFastSmokeContrail::dvFastSmokeContrail(int smoke_kind, dvModel* at, double x, double y, double z, int /*zero*/,
                                         int flag)
    : kind(smoke_kind), last_flag(flag)
{
    node = at;
    origin = {x, y, z};
}

dvFastLaserContrail::dvFastLaserContrail(dvModel* at, double x, double y, double z)
{
    node = at;
    origin = {x, y, z};
}
