// What the event queues drop when an object leaves the world.
#pragma once

struct dynamic;

// Removes every event of the minute queue whose payload is the object.
void events_remove_object(const dynamic* object);
