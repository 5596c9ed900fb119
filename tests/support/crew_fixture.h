// A player record with a few rooms joined into a tree, and persons placed in them: what the
// person and crew class tests walk, fight and heal in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/rooms.h"

class CrewFixture : public testing::Test {
protected:
    void SetUp() override
    {
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
    }

    void TearDown() override { gamer = nullptr; }

    // A plain room of the ship; capacity 10 unless given.
    LOCATION& room(int16_t id, int16_t caps = 0, int16_t capacity = 10)
    {
        return keep(std::make_unique<LOCATION>(id, capacity, caps, "ROOM", -1, &record_->condition, nullptr));
    }

    // The troop deployment bay with its gear stock and bay space.
    LOCATION& deployment_bay(int16_t gear)
    {
        gear_ = gear;
        return keep(std::make_unique<TROOP_DEPLOYMENT_BAY_CLASS>(room_troop_deployment_bay, 10, ROOM_DEPLOY,
                                                                 "TROOP DEPLOYMENT BAY", -1, &record_->condition,
                                                                 nullptr, &gear_, &bay_free_));
    }

    // Joins two rooms both ways.
    static void link(LOCATION& a, LOCATION& b)
    {
        a.addExit(&b);
        b.addExit(&a);
    }

    // A chain of plain rooms with the ids, each joined to the next.
    void chain(std::initializer_list<int16_t> ids)
    {
        LOCATION* previous = nullptr;
        for (const int16_t id : ids) {
            LOCATION& next = room(id);
            if (previous != nullptr)
                link(*previous, next);
            previous = &next;
        }
    }

    LOCATION& at(int16_t id) const
    {
        for (const auto& r : rooms_) {
            if (r->getId() == id)
                return *r;
        }
        ADD_FAILURE() << "no room " << id;
        return *rooms_.front();
    }

    // A person of class P with start values for the slot id, standing in the room (none for -1).
    template <class P>
    P& person(int16_t slot, int16_t roomId = -1)
    {
        auto made = std::make_unique<P>();
        P& p = *made;
        p.init(slot, false);
        people_.push_back(std::move(made));
        if (roomId != -1)
            p.setLocation(&at(roomId));
        return p;
    }

    // A person of class P at crew slot id `slot` of the record (below 37), on station in the room.
    template <class P>
    P& officer(int16_t slot, int16_t roomId)
    {
        auto made = std::make_unique<P>();
        P& p = *made;
        p.init(slot, false);
        p.assignment = ASSIGN_ON_STATION;
        p.setLocation(&at(roomId));
        record_->crew[static_cast<size_t>(slot)] = std::move(made);
        return p;
    }

    std::unique_ptr<GAMER_CLASS> record_;
    int16_t gear_ = 0;
    int16_t bay_free_ = 100;

private:
    LOCATION& keep(std::unique_ptr<LOCATION> made)
    {
        rooms_.push_back(std::move(made));
        return *rooms_.back();
    }

    std::vector<std::unique_ptr<LOCATION>> rooms_;
    std::vector<std::unique_ptr<PERSON_CLASS>> people_;
};
