// The timed services of a station for the player's person on foot: medical treatment (0),
// ammunition (1) and armour maintenance (2).
#pragma once

struct dynamic;

// The label shown in the middle of the screen while a service runs; null for none.
extern const char* fp_service_label;
// The service running for the player's person (only that person is ever served).
extern int fp_service_kind;

// Begins the service, or refuses it with the ship computer's message when it has nothing to do.
void fp_station_service_start(dynamic& person, int kind);
// Advances the running service by ms of its clock (dynamic.fp_busy).
void fp_station_service(dynamic& person, int ms);
