// The systems of the capital ship and of each fighter, shuttle and ground vehicle: their health,
// status, repairs and component damage, and the component recipes of systems.ini.
#pragma once

#include <cstdint>

inline constexpr int system_kind_count = 107;
inline constexpr int system_component_max = 20;
// The recipe value of an unused component place.
inline constexpr int16_t system_component_none = 999;

// Kinds 0-64 the capital ship's systems, 65-80 a fighter's, 81-92 a shuttle's, 93-106 a ground
// vehicle's, each group in the order of its system code table.
inline constexpr int ship_system_kind_first = 0;
inline constexpr int fighter_system_kind_first = 65;
inline constexpr int shuttle_system_kind_first = 81;
inline constexpr int vehicle_system_kind_first = 93;

// Values of ship_system::status (indices of SYSTEM_STATUS_TEXTS).
inline constexpr int16_t system_status_operational = 1;
inline constexpr int16_t system_status_damaged = 2;
inline constexpr int16_t system_status_destroyed = 3;
inline constexpr int16_t system_status_under_repair = 4;
inline constexpr int16_t system_status_suspended = 5;

inline constexpr int system_status_text_count = 17;
extern const char* const SYSTEM_STATUS_TEXTS[system_status_text_count];

struct SystemDef {
    char name[30];                                // fixed by the program, not read from the file
    int16_t component_count;                      // recipe entries in use, entry 0 included (0-20)
    int16_t components[system_component_max];    // item numbers; system_component_none for none
    int16_t repair_time;                          // repair time factor
};

// system_kind_count definitions once systems.ini is loaded, null before.
extern SystemDef* system_defs;

// Loads systems.ini once: 0 when loaded or already loaded; 1 after logging a missing file, a
// failed digest check or a failed allocation. A component count outside 0-20 is cut to that
// range with a logged line.
int load_systems_ini();

// Frees the definitions (the game data's unload).
void system_defs_free();

int16_t system_def_repair_time(const SystemDef& definition);

// The definition of a kind, null when the definitions are not loaded or the kind is out of range.
const SystemDef* system_def_of(int kind);

struct ship_system {
    int32_t assignment_time;      // game minute when repair crew was last assigned
    int16_t status;               // index of SYSTEM_STATUS_TEXTS
    int8_t health;                // percent 0-100
    int8_t repair_start_health;   // health when the repair was last started
    int8_t repair_target;         // health the running repair leads to
    int8_t interpolation_base;    // health from which the running repair interpolates
    int16_t work_left;            // repair ticks still to run
    int16_t work_total;           // ticks of the running repair
    int16_t repair_mode;          // 1 full rate, any other value half rate
    int16_t system_id;            // 0-64 ship, then fighters, shuttles, vehicles
    int16_t kind;                 // row of system_defs
    int32_t reserved_a;           // 0 at set-up
    int16_t reserved_b;           // -1 at set-up
    int16_t* output_factor;       // optional external factor of the output
    uint8_t repeat_repair;        // damage hit the running repair: restart it when it ends
    int8_t component_damage[system_component_max];
    uint8_t reserved_c;           // 0 at set-up
};

void ship_system_init(ship_system& system, int16_t id, int16_t kind);
// Back to working order; the id, kind, reserved a and b, output factor and repeat flag stay.
void ship_system_reset(ship_system& system);
int8_t ship_system_health(const ship_system& system);
// DESTROYED at health 14 or less, DAMAGED below 90, otherwise OPERATIONAL.
void ship_system_update_status(ship_system& system);
// ARGB colour of the system's state on the displays.
uint32_t ship_system_status_colour(const ship_system& system);
// Progress of the running repair in percent; 0 when the system is not under repair.
int ship_system_repair_percent(const ship_system& system);
// The display text of the repair schedule state.
const char* ship_system_schedule_text(const ship_system& system);
int16_t ship_system_work_left(const ship_system& system);
void ship_system_add_work(ship_system& system, int n);
void ship_system_set_assignment_time(ship_system& system, int32_t minutes);
void ship_system_set_output_factor(ship_system& system, int16_t* factor);
// 0 while the system is critical (health below 15); else health, times the factor when set.
int ship_system_output(const ship_system& system);
// Starts a repair with parts_in_hand of the recipe at hand and parts_missing lacking.
void ship_system_start_repair(ship_system& system, int parts_in_hand, int parts_missing);
// One repair step: 1 when idle or finished, 0 while running or when the repair restarted.
int ship_system_repair_tick(ship_system& system);
// Lowers health by amount (1-127) and damages recipe components at random.
void ship_system_apply_damage(ship_system& system, int amount);
