// The arrivals that need more than a few lines, each in a file of its own (arrival_*.cpp);
// dynamic::arrive (arrival.cpp) picks one by the object's order.
#pragma once

#include "objects/dynamic.h"

// A live object, not a region item's stand-in.
inline bool arrival_live(const dynamic& object)
{
    return (object.flags & DYN_FLAG_LIVE) != 0;
}

// RECOVER: the object picks up its target, a cargo pod or a person.
void arrival_recover(dynamic& object);
// LEAVE: the object reached the exit of its region.
void arrival_leave(dynamic& object);
// TOW: the tower reached obj, the goal of its tow or the object to tow.
void arrival_tow(dynamic& object, dynamic& obj);
