// What the event queues and the waypoint sets drop when an object leaves the world.
#pragma once

struct dynamic;

// Removes every event of the minute queue whose payload is the object.
void events_remove_object(const dynamic* object);
// Every waypoint that follows the object becomes a fixed waypoint at its last position.
void waypoints_release_object(const dynamic* object);
