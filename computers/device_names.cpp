/*
 * Turns a run of consecutive item codes into special device names.
 */
#include "computers/device_names.h"

namespace {

constexpr int first_device = 435;
constexpr const char* device_names[] = {"HYPERION SUBSPACE DEVICE", "TACYON ANAGRAM SHIELD",
    "TRANS-MATRIX CLOAKING DEVICE", "R.A.N.D.O.M. WEAPON", "R.A.N.D.O.M. DECODER", "KARANIAN MACH IV REACTOR",
    "ENHANCED NAVIGATION MODULE", "CELESTIAL ORB", "J.A.C.", "PHASED ARRAY IOD"};
constexpr int device_count = static_cast<int>(sizeof device_names / sizeof device_names[0]);

}  // namespace

const char* special_device_name(int item)
{
    // The table follows code order: 435 is the first name, 444 the tenth and last, and any other
    // code gives null.
    const int n = item - first_device;
    return n >= 0 && n < device_count ? device_names[n] : nullptr;
}
