#include "ship/crew_models.h"

#include <iterator>

#include "ship/crew_slots.h"
#include "ship/crew_tables.h"
#include "ship/gamer.h"

namespace {

constexpr const char* crew_models_default = "OFFICER_M.3D";

// The player's class follows his career: pilots, then the marine kinds of careers 3-9.
constexpr int16_t crew_models_player_classes[] = {4103, 4104, 4104, 4106, 4105, 4108, 4109, 4110, 4111, 4107};
constexpr int16_t crew_models_officer_class = 4103;
constexpr int16_t crew_models_pilot_class = 4104;
constexpr int16_t crew_models_system_engineer_class = 4112;
constexpr int16_t crew_models_flight_engineer_class = 4113;
constexpr int16_t crew_models_medic_class = 4117;
constexpr int16_t crew_models_guest_class = 4114;
constexpr int16_t crew_models_prisoner_class = 4115;
constexpr int16_t crew_models_intruder_class = 4116;

int16_t crew_models_player_class()
{
    const int career = gamer != nullptr ? gamer->career : 0;
    const bool listed = career >= 0 && career < static_cast<int>(std::size(crew_models_player_classes));
    return listed ? crew_models_player_classes[career] : crew_models_officer_class;
}

}  // namespace

const char* crew_model_file(int id)
{
    if (id == 0)
        return gamer != nullptr && gamer->selfModel[0] != '\0' ? gamer->selfModel : crew_models_default;
    return crew_model_of_group(id);
}

const char* crew_model_of_group(int id)
{
    if (id >= 1 && id <= crew_slot_officers_last)
        return crew_officer_models[id - 1];
    if (is_pilot_slot(id))
        return crew_pilot_models[id - crew_slot_pilots_first];
    if (is_system_engineer_slot(id))
        return "CREW_SENGINEER.3D";
    if (is_flight_engineer_slot(id))
        return "CREW_FENGINEER.3D";
    if (is_medic_slot(id))
        return "CREW_MEDIC.3D";
    if (is_marine_slot(id))
        return crew_marine_kind_of_type(crew_marine_type(id)).model;
    if (is_guest_slot(id) || is_prisoner_slot(id) || is_intruder_slot(id))
        return "OFFICER_GUEST.3D";
    return crew_models_default;
}

int16_t crew_class_id(int id)
{
    if (id == 0)
        return crew_models_player_class();
    if (id >= 1 && id <= crew_slot_officers_last)
        return crew_models_officer_class;
    if (is_pilot_slot(id))
        return crew_models_pilot_class;
    if (is_system_engineer_slot(id))
        return crew_models_system_engineer_class;
    if (is_flight_engineer_slot(id))
        return crew_models_flight_engineer_class;
    if (is_medic_slot(id))
        return crew_models_medic_class;
    if (is_marine_slot(id))
        return static_cast<int16_t>(crew_marine_kind_of_type(crew_marine_type(id)).class_id);
    if (is_guest_slot(id))
        return crew_models_guest_class;
    if (is_prisoner_slot(id))
        return crew_models_prisoner_class;
    return is_intruder_slot(id) ? crew_models_intruder_class : 0;
}
