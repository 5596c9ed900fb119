// Hyperspace anomalies: the record a jumping craft opens in its region, which holds the transit's
// end points and counts its time. A craft in transit points to its anomaly (`dynamic.anomaly`).
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct dynamic;
struct region;

// anomaly.state. States 1, 2 and 5 belong to the object's jump sequence.
inline constexpr int32_t ANOMALY_NEW = 0;            // end points not set yet
inline constexpr int32_t ANOMALY_IN_TRANSIT = 3;     // counted by the region's tick
inline constexpr int32_t ANOMALY_TRANSIT_OVER = 4;
inline constexpr int32_t ANOMALY_REMOVE = 6;         // freed by the region's next tick

// One node of `region.anomalies`; the fields keep the order of the saved list.
struct anomaly {
    anomaly* next = nullptr;
    vec3d entry{};
    vec3d exit{};
    int32_t elapsed = 0;      // ms of transit counted so far
    int32_t duration = 0;     // ms
    int16_t save_number = 0;  // place in the region's list from 1, set by the save writer
    int32_t state = ANOMALY_NEW;

    // Fills entry and exit from obj's jump geometry, once: only while the state is still new.
    // Without a jump direction the points stay unset.
    void set_endpoints(dynamic* obj);
};

// A new anomaly of the duration at the head of the region's list; an allocation failure is fatal.
anomaly* anomaly_create(region* where, int32_t duration);

// Adds ms to every anomaly in transit; one whose time is up stops at its duration, transit over.
void anomalies_count_transit(region* where, int ms);

// Unlinks and frees the anomalies to be removed. The travellers in the region's object list leave
// hyperspace (an idle hyperdrive starts recharging); no pointer to a freed anomaly is left in any
// region's object list or craft slot.
void anomalies_remove_finished(region* where);

// Frees every anomaly of a region that is being freed, clearing every pointer to them. Call it
// while the region's object list is still intact, or after its head has been cleared.
void region_free_anomalies(region* where);
