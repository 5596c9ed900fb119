#include "world/released_objects.h"

// TODO(stand-in): events carry no payloads yet; nothing is queued that could name the object.
void events_remove_object(const dynamic* object)
{
    (void)object;
}

// TODO(stand-in): waypoint sets are not maintained yet; they are released with the sets' code.
void waypoints_release_object(const dynamic* object)
{
    (void)object;
}
