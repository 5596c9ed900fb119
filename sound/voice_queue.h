// The queued voices of the ship's computer, played one after another on the voice entry.
#pragma once

#include <deque>
#include <string>

struct QueuedSound {
    std::string name;  // a copy: callers may pass formatted texts
    int expiry = 0;    // the game minute after which it is dropped unplayed
};

extern std::deque<QueuedSound> voice_queue;
