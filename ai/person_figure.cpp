// The figure a person is drawn as and the rest pose of the model in its hand.
#include "ai/person_figure.h"

#include "ai/item_manager.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "ship/crew_slots.h"
#include "ship/gamer.h"

namespace {

constexpr int figure_in_space = 6;
constexpr int figure_other = 13;
// The figures up to this one keep the model in the hand at the hand's own pose.
constexpr int figure_last_armed = 10;

struct figure_code {
    int key;
    int code;
};

// The player's figure by career (commander 0 is the male or female commander).
constexpr figure_code figure_by_career[] = {{1, 3}, {2, 3}, {3, 5}, {4, 4}, {5, 7}, {6, 8}, {7, 9}, {8, 10}, {9, 6}};
// A person without a crew record by object type.
constexpr figure_code figure_by_type[] = {{7, 6}, {8, 5}, {9, 4}, {34, 7}, {35, 8}, {36, 9}, {37, 10}};
// A marine by marine type; other types are 5.
constexpr figure_code figure_by_marine[] = {{1, 4}, {3, 6}, {4, 7}, {5, 8}, {6, 9}, {7, 10}};
constexpr int figure_marine_other = 5;

template <size_t N>
int figure_look_up(const figure_code (&table)[N], int key, int otherwise)
{
    for (const figure_code& entry : table)
        if (entry.key == key)
            return entry.code;
    return otherwise;
}

int figure_of_player()
{
    if (gamer == nullptr)
        return figure_other;
    if (gamer->career == 0)
        return gamer->sex == 1 ? 0 : 1;
    return figure_look_up(figure_by_career, gamer->career, figure_other);
}

int figure_of_crew(int id)
{
    if (is_marine_slot(id))
        return figure_look_up(figure_by_marine, crew_marine_type(id), figure_marine_other);
    if (is_officer_slot(id))
        return 2;
    if (is_pilot_slot(id))
        return 3;
    if (is_medic_slot(id))
        return 11;
    if (is_system_engineer_slot(id) || is_flight_engineer_slot(id))
        return 12;
    return figure_other;
}

}  // namespace

dvModel* fp_hand_model(const dynamic& person)
{
    dvModel* const body = person.items != nullptr ? person.items->bodyModel() : nullptr;
    dvModel* const hand = body != nullptr ? body->findNode("~rweapon") : nullptr;
    return hand != nullptr && hand->getChildCount() > 0 ? hand->getChild(0) : nullptr;
}

void fp_hand_model_at_rest(const dynamic& person)
{
    dvModel* const held = fp_hand_model(person);
    if (held == nullptr)
        return;
    held->setPosition(dvVector(0.0f, 0.0f, 0.0f));
    held->setRotation(dvVector(0.0f, 0.0f, 0.0f));
}

int dynamic::fp_character_code() const
{
    if (region == nullptr || region->surface_kind == 0)
        return figure_in_space;
    if (is_player_person())
        return figure_of_player();
    if (crew_index < 0 || crew_member(crew_index) == nullptr) {
        const ::objdef* const type = type_record();
        return figure_look_up(figure_by_type, type != nullptr ? type->type : -1, figure_other);
    }
    return figure_of_crew(crew_index);
}

void dynamic::fp_reset_weapon_pose()
{
    const int code = fp_character_code();
    if (code >= 0 && code <= figure_last_armed)
        fp_hand_model_at_rest(*this);
}
