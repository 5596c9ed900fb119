/*
 * Builds a slot's call sign from a family prefix and a number counted from 1 within the family.
 */
#include "objects/craft_call_signs.h"

#include <cstdio>

namespace {

// Each family of sixteen slots after the command craft, in slot order.
constexpr const char* call_sign_families[] = {"FC", "SC", "OC", "TEAM"};
constexpr int call_sign_family_size = 16;
constexpr int call_sign_last_slot = 64;

}  // namespace

void craft_slot_code(int slot, char* out, size_t size)
{
    if (out == nullptr || size == 0 || slot < 0 || slot > call_sign_last_slot)
        return;
    if (slot == 0) {
        std::snprintf(out, size, "CC");
        return;
    }
    // With slot 0 handled, the - 1 starts families at 1, 17, 33 and 49: slot 17 is family 1,
    // number 1; slot 64 is family 3, number 16.
    const int family = (slot - 1) / call_sign_family_size;
    const int number = (slot - 1) % call_sign_family_size + 1;
    std::snprintf(out, size, "%s%d", call_sign_families[family], number);
}
