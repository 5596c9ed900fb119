/*
 * Joins the healing, hunger and armour tests; the first one that holds settles the answer.
 */
#include "ai/medical_needs.h"

#include "ai/field_care.h"

namespace {

constexpr int care_health_limit = 60;
constexpr int care_ailment_limit = 80;

}  // namespace

bool fp_needs_care(const dynamic& person)
{
    return fp_needs_healing(person, true, care_health_limit, care_ailment_limit) || fp_hungry(person) ||
           fp_armor_low(person, true);
}
