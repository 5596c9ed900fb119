// A player record whose fighters, shuttles and ground vehicles are whole, as a new game makes
// them: the craft slots' engines and guns run on it. It is the global `gamer` while it lives,
// unless a test has put a record of its own there first.
#pragma once

#include "ship/craft_records.h"
#include "ship/gamer.h"

namespace test_support {

class WholeCraftRecord {
public:
    WholeCraftRecord()
    {
        for (int i = 0; i < craft_records_per_kind; ++i) {
            record_.fighters[i].init(i);
            record_.shuttles[i].init(i);
            record_.vehicles[i].init(i);
        }
        if (gamer == nullptr)
            gamer = &record_;
    }
    ~WholeCraftRecord()
    {
        if (gamer == &record_)
            gamer = nullptr;
    }
    WholeCraftRecord(const WholeCraftRecord&) = delete;
    WholeCraftRecord& operator=(const WholeCraftRecord&) = delete;

private:
    GAMER_CLASS record_;
};

}  // namespace test_support
