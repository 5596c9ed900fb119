#include "world/transit_answers.h"

#include "objects/recorded_calls.h"

// TODO(stand-in): these transitions are not built yet; each request is only recorded, and
// self-destruct is always allowed.
void transit_tow_to_base()
{
    record_call({"transit_tow_to_base", nullptr, nullptr, 0, nullptr, {}});
}

void transit_deliver_answer(int yes)
{
    record_call({"transit_deliver_answer", nullptr, nullptr, yes, nullptr, {}});
}

void transit_capture_answer(int yes)
{
    record_call({"transit_capture_answer", nullptr, nullptr, yes, nullptr, {}});
}

void transit_recover_towed()
{
    record_call({"transit_recover_towed", nullptr, nullptr, 0, nullptr, {}});
}

bool self_destruct(int mode)
{
    record_call({"self_destruct", nullptr, nullptr, mode, nullptr, {}});
    return true;
}

void station_menu_open()
{
    record_call({"station_menu_open", nullptr, nullptr, 0, nullptr, {}});
}
