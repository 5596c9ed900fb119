// The simulated object record: every ship, craft, vehicle, person, munition, mine, probe, cargo
// pod, piece of debris and asteroid in the world.
//
// Three levels, each a prefix of the next: dynamic_base (identity, place, model), dynamic_motion
// (motion state; also used alone as a probe by the collision and aiming code) and dynamic (orders,
// links, weapons, damage, person state, wheels and mounts). The craft slots store this record as
// part of their saved image (slot_image.h), written field by field by name: fields keep the widths
// of that image, and its order except for those that every frame reads, which lead `dynamic`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/object_types.h"
#include "core/vec3d.h"
#include "objects/type_tables.h"
#include "objects/weapon_records.h"

struct dynamic;
struct objdef;
struct region;
struct region_item;
struct waypoint_set;
struct class_entry;
struct object_group;
struct object_group_member;
struct anomaly;
struct relation_node;
struct attach_node;
class dvModel;
class dvParticleSystem;
class dvFastShield;
class dvItemMgr;
struct saved_craft_record;
class TEAM_CLASS;
class AssetClass;

// The craft slot of the player's person on foot.
inline constexpr int player_person_slot = 66;

// dynamic.flags
inline constexpr uint32_t DYN_FLAG_PLACED = 0x80000000u;
inline constexpr uint32_t DYN_FLAG_LIGHT = 0x40000000u;
inline constexpr uint32_t DYN_FLAG_LIVE = 0x20000000u;
inline constexpr uint32_t DYN_FLAG_RECALL = 0x08000000u;
inline constexpr uint32_t DYN_FLAG_NO_MISS_REPORT = 0x00020000u;
inline constexpr uint32_t DYN_FLAG_MOVES_AFTER_LIFE = 0x00000010u;

// dynamic.status (a signed byte)
inline constexpr int8_t STATUS_ACTIVE = static_cast<int8_t>(0x80);
inline constexpr int8_t STATUS_STOWED = 0x7F;
inline constexpr int8_t STATUS_VANISHED = 0x7E;
inline constexpr int8_t STATUS_DESTROYED = static_cast<int8_t>(0x81);

// dynamic.order
enum : uint8_t {
    ORDER_DOCK = 0,
    ORDER_STRIKE = 1,
    ORDER_CAPTURE = 2,
    ORDER_ESCORT = 3,
    ORDER_SAD = 4,
    ORDER_SEAD = 5,
    ORDER_CAP = 6,
    ORDER_PATROL = 7,
    ORDER_LAY = 8,
    ORDER_SWEEP = 9,
    ORDER_SAR = 10,
    ORDER_RECOVER = 11,
    ORDER_HOLD = 12,
    ORDER_NAVIGATE = 13,
    ORDER_JUMP = 14,
    ORDER_STANDARD_ORBIT = 15,
    ORDER_ENTER_ATMOSPHERE = 16,
    ORDER_OTS_TARGET_LOCK = 17,
    ORDER_GET_DRONE = 19,
    ORDER_GET_TEAM = 20,
    ORDER_GET_OC = 21,
    ORDER_DEPLOY_CARGO = 22,
    ORDER_DEPLOY_DRONE = 23,
    ORDER_DEPLOY_TEAM = 24,
    ORDER_DEPLOY_OC = 25,
    ORDER_LEAVE = 26,
    ORDER_TOW = 27,
    ORDER_NONE = 28,
    ORDER_BAIL_OUT = 29,
};

// dynamic.ai_state
enum : uint8_t {
    AI_STATE_DRIFT = 0,
    AI_STATE_BREAK = 1,
    AI_STATE_COLLIDE = 2,
    AI_STATE_ENTER_ORBIT = 3,
    AI_STATE_ORBIT = 4,
    AI_STATE_ESCORT = 5,
    AI_STATE_WAYFOLLOW = 6,
    AI_STATE_PURSUE = 7,
    AI_STATE_TARGET_SEARCH = 8,
    AI_STATE_LEAVE_PLANET = 9,
    AI_STATE_DEPLOY_TEAM = 10,
    AI_STATE_DEPLOYING = 11,
    AI_STATE_BEAM_UP = 12,
    AI_STATE_BEAM_DOWN = 13,
    AI_STATE_HALT = 14,
    AI_STATE_LAND = 15,
    AI_STATE_WAIT = 16,
    AI_STATE_TAKEOFF = 17,
    AI_STATE_WALK_AHEAD = 18,
    AI_STATE_WALK_PAUSE = 19,
    AI_STATE_WALK_TURN_LEFT = 20,
    AI_STATE_WALK_TURN_RIGHT = 21,
    AI_STATE_WALK_REV_BACK = 22,
    AI_STATE_WALK_REV_LEFT = 23,
    AI_STATE_WALK_REV_RIGHT = 24,
    AI_STATE_LANDING_OPS = 25,
};

// dynamic.move_mode
enum : uint8_t {
    MOVE_NONE = 0,
    MOVE_LAND = 1,
    MOVE_FOLLOW = 2,
    MOVE_ROLL_ALIGN = 3,
    MOVE_PITCH_ALIGN = 4,
    MOVE_FIXED_ORBIT = 5,
    MOVE_YAW_ALIGN = 6,
    MOVE_BEACHED = 7,
    MOVE_FLOATING = 8,
    MOVE_LISTING = 9,
    MOVE_SINKING = 10,
    MOVE_SUNK = 11,
    MOVE_ON_SEABED = 12,
    MOVE_AVOID_COLLISION = 13,
    MOVE_AVOID_COLLISION_TURN = 14,
    MOVE_AVOID_FOLLOW = 15,
};

// Type codes (objdef.type) that carry a family name; several codes share a family.
enum : int16_t {
    OBJTYPE_WEAPON = 0,
    OBJTYPE_CIVIL = 2,
    OBJTYPE_MILIT = 3,
    OBJTYPE_CARGO = 4,
    OBJTYPE_PERSON = 5,
    OBJTYPE_ASTEROID = 6,
    OBJTYPE_MINE = 10,
    OBJTYPE_GROUND = 11,
    OBJTYPE_PROBE = 12,
    OBJTYPE_ODS = 15,
    OBJTYPE_NAVAL = 17,
    OBJTYPE_CLOSEAIR = 19,
    OBJTYPE_SHUTTLE = 20,
    OBJTYPE_TRANSPORT = 21,
    OBJTYPE_FIGHTER = 22,
    OBJTYPE_CRUISER = 23,
    OBJTYPE_CARRIER = 24,
    OBJTYPE_BASE = 25,
    OBJTYPE_STATION = 26,
    OBJTYPE_GRENADE = 29,
};

// objdef.flags bits read by the record's predicates.
inline constexpr int32_t OBJDEF_FLAG_FLIES = 0x8;                // flies; a carrier with it is no vessel
inline constexpr int32_t OBJDEF_FLAG_INSTALLATION = 0x10000;     // targetable installation

// dynamic.fx_flags
inline constexpr uint8_t FX_EFFECTS_STARTED = 0x01;
inline constexpr uint8_t FX_NO_EFFECT = 0x02;
inline constexpr uint8_t FX_TUBE_LOCKING = 0x04;
inline constexpr uint8_t FX_FIRED = 0x08;
inline constexpr uint8_t FX_TRANSITION = 0x10;
inline constexpr uint8_t FX_UNTARGETABLE = 0x20;
inline constexpr uint8_t FX_INIT_MARK = 0x40;

// dynamic.coll_flags
inline constexpr uint8_t COLL_COLLIDABLE = 0x01;
inline constexpr uint8_t COLL_PASS_MARK = 0x02;
inline constexpr uint8_t COLL_FIRST_ACTIVATION = 0x04;
inline constexpr uint8_t COLL_INIT_CLEARED = 0x08;
inline constexpr uint8_t COLL_TOWED = 0x10;
inline constexpr uint8_t COLL_CLOAK_FADE = 0x20;
inline constexpr uint8_t COLL_ORBITAL_STRUCK = 0x40;
inline constexpr uint8_t COLL_COUNTERMEASURES = 0x80;

// dynamic.mount_groups: the groups' bits are up to date.
inline constexpr uint8_t mount_groups_known = 0x80;

// A point of the route list and of the avoid-follow path.
struct route_point {
    vec3d pos{};
    int32_t reach_id = -1;     // low 16 bits are signalled on arrival; -1 none
    uint8_t kind = 0;          // 0 pass, 1 land here, 2 pass without the second reach flag
};

// An entry of the compact cargo list.
struct cargo_entry {
    int16_t item = 0;
    int16_t count = 0;
};

// A timed effect record of `dynamic.aux_list` (muzzle flashes).
inline constexpr int32_t muzzle_flash_record_kind = 8;
// A flash's life_ms starts here and counts down with the frames.
inline constexpr int32_t muzzle_flash_life_ms = 125;
struct timed_effect {
    timed_effect* next = nullptr;
    int32_t kind = 0;
    vec3d pos{};
    float size = 0.0f;
    int16_t visual_kind = 0;
    float direction[3] = {};
    int32_t life_ms = 0;
    vec3d axis_a{};
    vec3d axis_b{};
};

// Members start zeroed, as the static craft slots do; the constructors set the few start values
// they give (radius 1.0, identity frame), and world objects get all of theirs from init or place.
struct dynamic_base {
    dynamic* next = nullptr;
    uint32_t flags = 0;
    vec3d pos{};
    float radius = 1.0f;
    int32_t reserved_a = 0;
    int32_t reserved_b = 0;
    uint8_t reserved_c[6] = {};
    object_group* model_group = nullptr;
    frame3d orient{};
    int16_t objdef_index = 0;
    int8_t status = 0;
    uint8_t hit_points = 0;
    ::region* region = nullptr;
    uint8_t race = 0;
    uint8_t side = 0;
    uint8_t disabled = 0;
    uint8_t radar_mark = 0;
    object_group_member* group_member = nullptr;
    dvModel* model_instance = nullptr;
    vec3d base_vec_a{};
    vec3d base_vec_b{};
    int32_t reserved_e = 0;
    int32_t reserved_f = 0;
    uint8_t reserved_g = 0;
    uint8_t reserved_h = 0;
    uint8_t reserved_i = 0;
    dynamic* launcher = nullptr;

    dynamic_base();
    dynamic_base(const dynamic_base&) = default;
    dynamic_base& operator=(const dynamic_base&) = default;
    // Deletes the model instance.
    ~dynamic_base();

    // Puts the object into a region as an active object of the type, drawn with the group.
    void place_in_region(::region* where, int type_index, object_group* group, uint8_t race_code, uint8_t side_code,
                         bool load_model_now);
};

struct dynamic_motion : dynamic_base {
    vec3d vel{};
    ::objdef* motion_def = nullptr;
    float speed = 0.0f;
    float speed_set = 0.0f;
    int32_t life_ms = 0;
    int16_t energy = 0;
    uint8_t reserved_j[2] = {};
    dynamic* last_collider = nullptr;
    int32_t grace_ms = 0;
    vec3d spin_axis{};
    int32_t spin_rate = 0;
    vec3d sweep_from{};
    vec3d prev_pos{};
    float walk_speed = 0.0f;
    int32_t place_word_a = 0;
    int32_t place_word_b = 0;
    dvParticleSystem* effect = nullptr;
};

// The formation leader an object follows. Naming an object leader marks it as led, so that handing
// on the lead of an object that nobody ever followed needs no walk over its region. The mark is
// never cleared: records are freed with followers still naming them (a world torn down whole), so
// an object that drops its leader cannot safely reach the one it named.
class leader_link
{
public:
    leader_link() = default;
    leader_link(const leader_link& other) { *this = other.leader_; }
    leader_link& operator=(const leader_link& other) { return *this = other.leader_; }
    leader_link& operator=(dynamic* leader);
    dynamic* get() const { return leader_; }
    operator dynamic*() const { return leader_; }
    dynamic* operator->() const { return leader_; }
    // The save reader fills the link once every object exists; it marks the leader itself.
    dynamic*& resolved_later() { return leader_; }

private:
    dynamic* leader_ = nullptr;
};

// Whether any object ever named this record its leader. It belongs to the record's address, where
// the followers point: a copy starts unmarked and a record copied over this one keeps the mark.
class led_mark
{
public:
    led_mark() = default;
    led_mark(const led_mark&) {}
    led_mark& operator=(const led_mark&) { return *this; }
    void set() { led_ = true; }
    explicit operator bool() const { return led_; }

private:
    bool led_ = false;
};

struct dynamic : dynamic_motion {
    // What every frame's update and collision pass read of a record comes first, so that a pass
    // over a region touches few of each record's cache lines. The states and flags sit beside the
    // target, on the line the collision pass reads of both objects of a pair.
    dynamic* target = nullptr;
    uint8_t order = 0;
    uint8_t ai_state = 0;
    uint8_t move_mode = 0;
    uint8_t jink_count = 0;
    uint8_t activity = 0;
    uint8_t on_ground = 0;
    uint8_t fx_flags = 0;
    uint8_t n_cargo = 0;
    uint8_t derelict = 0;
    uint8_t halted = 0;
    uint8_t level_c = 0;
    uint8_t ai_flags = 0;
    uint8_t map_flags = 0;
    uint8_t coll_flags = 0;
    uint8_t fire_cooldown = 0;
    // Outside the saved image: bit g set when weapon group g has a first mount, and
    // mount_groups_known while the bits follow the mounts; the frame's aiming reads this one byte
    // instead of a line of the record per group.
    uint8_t mount_groups = 0;
    // The next line holds what the collision pass's walks read of every object besides: the links
    // of a tow (a pair's rules), the anomaly and the direction of motion (the marking) and the
    // weapons (the beams).
    ::anomaly* anomaly = nullptr;
    // Outside the saved image: the unit direction of the velocity, set by each collision pass
    // (zero at rest).
    vec3d move_dir{};
    dynamic* towing = nullptr;
    dynamic* towed_by = nullptr;
    turret* turrets = nullptr;
    gun* guns = nullptr;
    leader_link leader;
    dynamic* order_target = nullptr;
    dynamic* goal_object = nullptr;
    dynamic* watch_target = nullptr;
    dynamic* support = nullptr;
    attach_node* attached = nullptr;
    ::objdef* objdef = nullptr;
    tube* tubes = nullptr;
    route_point* waypoints = nullptr;
    timed_effect* aux_list = nullptr;
    int32_t jink_timer = 0;
    int32_t capture_timer = 0;
    int32_t abandon_ms = 0;
    int32_t align_timer = 0;
    int32_t think_ms = 0;
    int32_t dormant_ms = 0;
    float goal_range = 0.0f;
    int32_t contact_slot = 0;
    int32_t jump_recharge = 0;
    int32_t gun_charge = 0;
    int32_t shield = 0;
    float jump_fx_timer = 0.0f;
    int32_t fx_timer = 0;
    int32_t cloak = 0;
    int32_t ground_timer = 0;
    int32_t hold_ms = 0;
    int32_t stranded_ms = 0;
    int32_t sweep_timer = 0;
    int32_t smoke_check_ms = 0;
    int32_t prone_ms = 0;
    int32_t tow_ms = 0;
    int16_t slot = 0;
    int16_t crew_index = 0;
    int16_t script_id = 0;
    int16_t script_id2 = 0;
    int16_t integrity = 0;
    int16_t nav_region = 0;
    // Outside the saved image: set once any object names this one its leader.
    led_mark led;

    dynamic* escort_target = nullptr;
    dynamic** contacts = nullptr;
    dynamic* orbit_body = nullptr;
    void* attached_owner = nullptr;
    attach_node* attached_tail = nullptr;
    vec3d collision_normal{};
    vec3d avoid_dir{};
    int32_t avoid_timer = 0;
    dynamic* tow_goal = nullptr;
    int16_t order_param = 0;
    int16_t order_param2 = 0;
    int16_t waypoint = 0;
    int16_t reserved_k = 0;
    int32_t think_period = 0;
    int32_t damage_skin = 0;
    float hold_altitude = 0.0f;
    float clearance = 0.0f;
    float pitch_rate = 0.0f;
    float roll_rate = 0.0f;
    float yaw_rate = 0.0f;
    int32_t spin_phase[3] = {};
    int16_t orbit_tilt[2] = {};
    int16_t reserved_l = 0;
    vec3d steer_point{};
    vec3d extra_vel{};
    int32_t orbit_radius = 0;
    const class_entry* class_ref = nullptr;     // the registry entry the object was made from
    int32_t shield_max = 0;
    int32_t hull = 0;
    int32_t hull_max = 0;
    int16_t* bay_craft = nullptr;
    int16_t n_fighters = 0;
    int16_t n_missile_kinds = 0;
    int16_t missile_capacity = 0;
    bay_entry* bays = nullptr;
    missile_entry* missile_load = nullptr;
    cargo_entry* cargo = nullptr;
    int16_t* cargo_full = nullptr;
    char* pilot_name = nullptr;
    char* label_name = nullptr;
    char* name_c = nullptr;
    char* name_d = nullptr;
    char* model_name = nullptr;
    // The mission script: its bytecode (script_size bytes and the end byte 0xDD), the current
    // instruction of its movement program, a second program position and its first section header.
    const uint8_t* script = nullptr;
    const uint8_t* move_pc = nullptr;
    const uint8_t* script_pc2 = nullptr;
    const uint8_t* script_blocks = nullptr;
    int16_t script_size = 0;
    int16_t group_key = 0;
    int16_t integrity_low = 0;
    int16_t attack_reported = 0;
    int16_t reserved_m = 0;
    vec3d goal{};
    vec3d goal_spot{};
    int32_t goal_spot_index = 0;
    dvFastShield* impact_word = nullptr;
    vec3d wander_point{};
    vec3d entry_point{};
    int16_t land_reach_id = 0;
    ::region* home_region = nullptr;
    ::region* birth_region = nullptr;
    int32_t ident = 0;
    int32_t cloak_flicker_ms = 0;
    int32_t cloak_report_ms = 0;
    int32_t listing_timer = 0;
    int32_t sink_timer = 0;
    int16_t route_state = 0;
    uint8_t route_flag = 0;
    uint8_t comm_flag = 0;
    uint8_t reserved_n = 0;
    int16_t n_known_regions = 0;
    int16_t list_word_a = 0;
    int16_t list_word_b = 0;
    int16_t list_word_c = 0;
    int16_t n_waypoints = 0;
    int16_t waypoint_index = 0;
    int16_t n_evade = 0;
    int16_t evade_index = 0;
    int16_t* known_regions = nullptr;
    route_point* evade = nullptr;
    dynamic** order_list = nullptr;
    uint8_t hold_fire = 0;
    uint8_t script_flag_c = 0;
    uint8_t cloak_detector = 0;
    uint8_t invulnerable = 0;
    uint8_t stealth = 0;
    uint8_t fixed_site = 0;
    uint8_t level_a = 0;
    uint8_t level_b = 0;
    uint8_t health = 0;
    uint8_t n_pods = 0;
    float map_offset = 0.0f;
    dynamic* dock_target = nullptr;
    int32_t docked_stay_ms = 0;
    relation_node* relations = nullptr;
    int32_t script_fire_word = 0;
    int32_t air_ms = 0;
    int32_t air_aux = 0;
    char* fp_weapon_name = nullptr;
    int32_t reserved_o = 0;
    uint8_t fp_byte_a = 0;
    uint8_t fp_byte_b = 0;
    uint8_t fp_byte_c = 0;
    uint8_t fp_byte_d = 0;
    uint8_t fp_byte_e = 0;
    uint8_t fp_move_state = 0;
    uint8_t fp_byte_f = 0;
    float fp_float = 0.0f;
    uint8_t reserved_p = 0;
    uint8_t fp_flying = 0;
    uint8_t fp_byte_g = 0;
    uint8_t medkit_half = 0;
    uint8_t fp_byte_i = 0;
    int32_t fp_word_a = 0;
    int32_t choke_timer = 0;
    int32_t fp_selected = 0;
    int32_t fp_throw_ms = 0;
    int32_t fp_fuse_ms = 0;
    int32_t fp_word_c = 0;
    int32_t fp_timer_a = 0;
    int32_t pain_ms = 0;
    int32_t fp_action = 0;
    int32_t fp_gesture_ms = 0;
    int32_t fp_saved_stance = 0;
    int32_t fp_saved_gait = 0;
    int32_t fp_saved_item = 0;
    int32_t fp_anim = 0;
    int32_t fp_stamina = 0;
    uint8_t fp_byte_j = 0;
    int32_t fp_ride = 0;
    int32_t fp_word_d = 0;
    int32_t fp_word_e = 0;
    int32_t fp_word_f = 0;
    int32_t fp_busy = 0;
    int32_t transport_delay = 0;
    int32_t fp_timer_c = 0;
    int32_t fp_anim_time = 0;
    dvItemMgr* items = nullptr;
    uint8_t fp_weapon_attached = 0;
    int32_t fp_weapon_item = 0;
    int32_t saved_record_kind = 0;
    // Owned: made with new by commandeering, deleted by free_parts (stored as 4 bytes).
    saved_craft_record* saved_record = nullptr;
    // The asset-class index a craft taken over into the last slot of its kind keeps as its own
    // (asset_class()); -1 for none.
    int32_t class_override = -1;
    uint8_t n_contacts = 0;
    int32_t dustoff_ms = 0;
    int16_t leader_crew_ref = 0;
    uint8_t reserved_q[54] = {};
    tire_state tires[8];
    int32_t weapon_group = 0;
    int32_t weapon_mount_index = 0;
    uint8_t fp_byte_k = 0;
    vec3d aim_point{};
    uint8_t mounts_built = 0;
    weapon_mount mounts[3][4];
    // Outside the saved image: the scene member's view depth for the far-to-near sort, and bit 0
    // set when a landing party or the transporter put the person down.
    float view_depth = 0.0f;
    uint8_t landed_mark = 0;
    // The model box in world axes, computed on first use: state 0 not yet, 1 none, 2 cached.
    uint8_t box_state = 0;
    vec3d box_min{};
    vec3d box_max{};
    // Outside the saved image: non-zero while a person's jetpack fires (the player hears it).
    int32_t jetpack_state = 0;
    // Outside the saved image: what a person on foot has used of its equipment (jetpack fuel in
    // ms, 0-60000; air tanks and medical kits) and the text of its movement state, boxed while it
    // needs attention, for the HUD's status line.
    int32_t jetpack_fuel_ms = 0;
    int32_t fp_tanks_used = 0;
    int32_t fp_medkits_used = 0;
    char fp_state_text[40] = {};
    uint8_t fp_state_text_boxed = 0;
    // Outside the saved image: the on-foot weapon's scope is raised, and its vision mode (1
    // displays, 2 enhanced, 3 infrared, else plain); the cockpit view draws the scope from them.
    uint8_t fp_scope_raised = 0;
    uint8_t fp_vision_mode = 0;
    // Outside the saved image: the HUD is hidden for this object (the planet transitions clear it).
    uint8_t hud_hidden = 0;
    // Outside the saved image: while nonzero the scene draws the object even when it is cloaked,
    // inside an anomaly or excluded from targeting.
    int32_t in_anomaly_value = 0;
    // Outside the saved image: the crew rating a launched fighter flies with.
    int32_t pilot_rating = 0;
    // Outside the saved image: the wheels have been looked up in the model.
    uint8_t tires_looked_up = 0;
    // Outside the saved image, for the HUD: the level the flight model's terrain look-ahead keeps
    // clear of, and the object whose speed the craft matches (null when none).
    float clearance_ref = 0.0f;
    dynamic* match_speed_target = nullptr;
    // Outside the saved image: the on-foot pick-and-lock of the object under the person's aim
    // (the lock countdown in ms), and the ms an object stays tagged.
    dynamic* fp_pick = nullptr;
    int32_t fp_pick_ms = 0;
    int32_t tag_ms = 0;
    // Outside the saved image: a pulse the sensors start at 1 that climbs to 255 and drops back
    // to 0; the scopes show faint types while it runs.
    uint8_t flash_phase = 0;
    // Outside the saved image: the numbering the save file's object references use (number from 1
    // within the region, 0 for an unplaced object) and the region index it counts in.
    int32_t save_number = 0;
    int16_t save_region = 0;

    dynamic() = default;
    dynamic(const dynamic&) = default;
    // Copies every member; arrays and lists are shared with the source afterwards, so only one
    // of the two may free them.
    dynamic& operator=(const dynamic&) = default;

    // Set-up (object_setup.cpp): the light path for rounds and debris, the full path for live
    // objects, and the pose.
    void place(::region* where, int type_index, dynamic* parent);
    void init(::region* where, int class_index, dynamic* parent, bool keep_slot);
    void face_towards(const vec3d& from, const vec3d& toward);
    // Creates an object launched from this one into `where` (launch.cpp): kind says what and
    // from which point, index which gun, turret, tube, bay or pod; type is the object type of
    // kinds 4 and 7, model_file names the type of kinds 9-18. Null when nothing was launched.
    dynamic* launch(::region* where, int kind, int index, dynamic* launch_target, int type, const char* model_file,
                    float scale, int16_t launch_crew);
    // Fire control (fire_control.cpp, fire_control_turrets.cpp): the guns and the missile volley
    // against the current target, the turrets and the tubes each with targets of their own.
    void fire_control();
    void fire_missiles(dynamic* at, int range, bool check_altitude, float height_diff);
    void turret_control();
    void tube_control();
    bool turret_can_engage(const dynamic* at, int turret_index) const;
    // Mode 0 fires the tube when its lock is complete, mode 1 only assigns the target.
    void tube_engage(int tube_index, dynamic* at, int mode);
    // The target fits the object's area order (used by the AI's target search).
    bool target_suits_order(const dynamic* at) const;
    // Ages the muzzle flashes by the frame time and frees those that have run out; inline, as most
    // objects have none and every frame asks.
    void age_muzzle_flashes()
    {
        if (aux_list != nullptr)
            age_flash_list();
    }
    // age_muzzle_flashes for an object that has flashes.
    void age_flash_list();
    // A live fighter that is fired at starts a series of evasive jinks (jinking.cpp).
    static void start_jink(dynamic* fired_at);
    // Guided munitions: one homing step (guided_munitions.cpp); the fall of an orbital strike onto
    // its ground point, called by the homing step (orbital_drop.cpp).
    void guided_flight(int ms);
    void ots_descent(int ms);
    // Craft systems of the player's vehicles (craft_energy.cpp, identification.cpp): charges
    // energy consumer i of the craft slot; advances the identification of an object scanned by
    // one of the player's vehicles (force: even when it is cloaked).
    void charge_meter(int consumer, int amount);
    static void add_identification(dynamic* scanned, const dynamic* observer, int amount, bool force);
    // Distance between the two hulls (positions less both radii); 0x3fffffff without the other
    // object (world/).
    int distance_between_hulls(const dynamic* other) const;
    // Whether ship system `system` of the player's vehicle can run at `level` (power_checks.cpp).
    bool power_available(int system, int level) const;
    // The missile list of the command craft, a fighter or a ground vehicle slot from the weapons
    // the player record has loaded on it: one entry per weapon slot (missile_load.cpp).
    void build_missile_load();

    // Releases everything the object owns and clears those fields (object_lifetime.cpp).
    void free_parts(bool keep_equipment);
    // Frees the kit and, when it is not the object's own model, the body the kit was drawn on.
    void drop_kit();

    // Slot predicates.
    bool is_command_craft() const { return slot == 0; }
    bool is_fighter_slot() const { return slot >= 1 && slot <= 16; }
    bool is_shuttle_slot() const { return slot >= 17 && slot <= 32; }
    bool slot_has_cargo_bay() const { return slot != 16 && slot != 32 && slot != 48; }
    // The object is one of the player's craft slots.
    bool in_player_fleet() const { return slot >= 0; }

    // The record of the object's type (by objdef_index, so light objects have one too); null
    // when the index is outside the table. Inline: the frame asks it of every object many times.
    const ::objdef* type_record() const
    {
        if (object_types == nullptr || objdef_index < 0 || objdef_index >= object_type_count)
            return nullptr;
        return &object_types[objdef_index];
    }

    bool is_supply_platform() const;
    bool is_djp() const;
    bool is_live_installation() const;
    // Inline, as type_record: asked of every object several times a frame.
    bool is_person() const
    {
        const ::objdef* const type = type_record();
        return (flags & DYN_FLAG_LIVE) != 0 && type != nullptr && objdef_is_person(*type);
    }
    bool fp_is_prone() const;
    bool is_missile_like() const
    {
        const ::objdef* const type = type_record();
        return type != nullptr && objdef_is_munition(*type) && !objdef_is_mine(*type) && !objdef_is_grenade(*type);
    }
    bool is_simple_mine() const;
    // Inline, as type_record: the motion step asks it of every object each frame.
    bool is_naval() const
    {
        const ::objdef* const type = type_record();
        if (type == nullptr)
            return false;
        const int16_t code = type->type;
        return code == 17 || code == 32 || code == 33 ||
            (code == OBJTYPE_CARRIER && (type->flags & OBJDEF_FLAG_FLIES) == 0);
    }
    // A planet-like item of a region (object_items.cpp); the object may use its primary weapon
    // (craft_readiness.cpp).
    bool is_planet_item() const;
    // Labels and region items (object_labels.cpp, object_items.cpp): the object's label in one of
    // four rotating buffers, with or without the race and caste prefix; a player craft's label by
    // its slot ("FC-2"), null for a slot without one; the type of the region item it stands for
    // (-1 none), and whether that item is a natural body (planet-like, debris field, gaseous
    // anomaly) or a gate.
    const char* label_text(bool with_prefix) const;
    const char* craft_label() const;
    int region_item_type() const;
    bool is_natural_item() const;
    bool is_gate_item() const;
    bool primary_weapon_ready() const;
    // The random weapon may be deployed from this craft now.
    bool random_weapon_ready() const;
    // The electromagnetic disruptor is on: the craft's displays show noise and locks drop.
    bool emd() const { return (coll_flags & COLL_COUNTERMEASURES) != 0; }
    bool is_avoiding() const { return move_mode >= MOVE_AVOID_COLLISION && move_mode <= MOVE_AVOID_FOLLOW; }
    // The texts of the order, the AI state and the movement mode, "UNKNOWN" for other codes; the
    // movement texts are padded to 15 characters.
    const char* order_name() const;
    const char* ai_state_name() const;
    const char* movement_mode_name() const;
    bool is_wrecked() const;
    // Disabled, sunk, beached, or afloat or on the seabed where its type may not be (ai/). Inline
    // for an object in none of the water modes, as most are: only the others take the call.
    bool is_stranded() const
    {
        return (disabled != 0 || (move_mode >= MOVE_BEACHED && move_mode <= MOVE_ON_SEABED)) && stranded_in_mode();
    }
    bool stranded_in_mode() const;
    // Floating, listing or sinking.
    bool is_afloat() const;

    int16_t get_script_id() const { return script_id != 0 ? script_id : script_id2; }
    bool has_script_id() const { return get_script_id() != 0; }
    dvModel* get_model_instance();
    // Creates the model instance when there is none (world).
    void load_model();
    // The object's model box in world axes, cached; false when the model has none.
    bool bounding_box(vec3d& min, vec3d& max);
    // A vessel that is not sinking, sunk, listing or on the seabed starts listing.
    void start_listing();
    // Breathable air of a full suit in ms.
    int32_t air_capacity() const;
    // Starts the model's attached effects when the object is seen; stops them (inline while none
    // run: a region not in view stops every object's each frame).
    void effects_start();
    void effects_stop()
    {
        if ((fx_flags & FX_EFFECTS_STARTED) != 0)
            detach_effects();
    }
    // effects_stop for an object whose effects run.
    void detach_effects();

    // Wheels and movable weapon mounts found in the model instance (weapon_mounts.cpp).
    // Records the wheels ("tire" nodes) below the node from wheel `counter` on, at most eight;
    // true when the node itself is a wheel.
    bool find_tires(dvModel* node, int& counter);
    // Records the mounts of the group below the node from mount `counter` on, at most four: each
    // child of a "turret" node with a weapon tag of the kind; true when the node is a "turret".
    bool collect_mounts(dvModel* node, int& counter, int group, int kind);
    // Mount (group 0-2, index 0-3) exists; the mounts are found on the first call.
    bool has_mount(int group, int index);
    // The groups (bit 0-2) whose first mount exists, found with the mounts on the first call;
    // inline, as every frame asks it of every object once the bits are known.
    uint8_t mounted_groups()
    {
        if ((mount_groups & mount_groups_known) == 0)
            know_mounted_groups();
        return static_cast<uint8_t>(mount_groups & ~mount_groups_known);
    }
    // Sets the bits of mount_groups from the mounts, with mount_groups_known.
    void know_mounted_groups();
    // Turns the mount toward the target for one frame, or back toward rest without one.
    void aim_mounts(const dynamic* aim_target, int group, int index);

    // Orders (orders.cpp): each setter writes the order, the AI state and the target links the
    // tactical step reads.
    void escort(dynamic* new_leader);
    void hold();
    // Search and destroy around the map point (x, y), anywhere for (-1, -1) (ai/).
    void order_sad(int x, int y);
    void tow(dynamic* object, int16_t param, dynamic* goal, int16_t param2);
    void move_to_region_item(dynamic* item_object);
    void leave_to_region(int index);
    void move_to_object(dynamic* object);
    void order_patrol(int index);
    void order_sweep(int index, int16_t param);
    void follow_waypoints();
    // Orders of the player's orders overlay: strike the object, the SEAD and CAP profiles around
    // a map point (-1, -1 anywhere), and the trip to a supply station (ai/player_orders.cpp).
    void order_strike(dynamic* object);
    void order_sead(int x, int y);
    void order_cap(int x, int y);
    void order_supply();
    // Orders the mission scripts give: DOCK at the target for the time in minutes (SUPPLY by the
    // parameter), the LAY zone order and ESCORT, null ending the escort (ai/player_orders.cpp);
    // SAR in a zone and the attack on a target (mission/script_movement_orders.cpp); RECOVER of
    // the target, false for none or itself (orders.cpp).
    void order_dock(dynamic* dock_at, int32_t minutes, int param);
    void order_lay(int zone, int param);
    void order_escort(dynamic* escorted);
    void order_sar(int zone, int param);
    void order_attack(dynamic* attacked);
    bool order_recover(dynamic* recovered, int param);
    // Altitude ceiling of a craft on a planet surface, m (world/planet_ceiling.cpp).
    float max_altitude() const;
    // Whether the player may command the object.
    bool accepts_player_orders() const;
    // Sets the current target and clears the goal offset and the goal object; a new target also
    // ends the waypoint list and the avoid-follow path. Returns the target (world/).
    dynamic* set_target(dynamic* new_target);
    dynamic* get_target() const { return target; }
    // The region item the object stands for, or null (object_items.cpp).
    ::region_item* region_item() const;
    // The waypoint set the object follows, or null (world).
    ::waypoint_set* waypoint_set();
    // Action code at place n of the object's craft-slot set; 0 without one (world).
    int waypoint_action_at(int n) const;
    // A person stops where it is (ai).
    void fp_stop();
    // Gives up the attack: back to the launcher, or flight without one (ai).
    void break_off();
    // A person plays a gesture or the next step of an action (ai).
    void fp_gesture(int gesture, int flag);
    // Mean health percent of the craft's systems (craft_health.cpp).
    int systems_health() const;
    // Weapon slots of the player's vehicles (craft_weapons.cpp): the item in a slot (-1 outside the
    // vehicle's slots, 9999 empty), that or 9999, the item the lock record selects, emptying that
    // slot, its kind (4 hardpoint or loadout, 8 launcher, 0 none), and no weapon left.
    int weapon_item(int weapon_slot) const;
    int weapon_item_or_none(int weapon_slot) const;
    int selected_weapon_item(int lock_index) const;
    void clear_weapon_slot(int lock_index);
    int weapon_slot_kind(int lock_index) const;
    bool weapons_empty(bool hardpoints, bool launchers) const;
    // Health percent of the craft's guns, 0 while it may not fire them (craft_health.cpp).
    int gun_health() const;
    // The charge the ion disruptor array needs when it is powered and charged, else 0
    // (power_checks.cpp).
    int iod_charge_cost() const;

    // The object's own route list, the avoid-follow path and the area-order legs
    // (route_lists.cpp); each add grows its list by one element.
    void waypoints_add(const vec3d& position, int32_t reach_id, uint8_t kind);
    void waypoints_free();
    void evade_path_add(const vec3d& position, int32_t reach_id, uint8_t kind);
    // Also ends an AVOID FOLLOW movement (it becomes FOLLOW).
    void evade_path_free();
    void route_lists_free();

    // References and small tests (references.cpp).
    // Removes the object from every craft slot's selection, the tactical map and the targets and
    // contacts of its region's objects (missiles keep their target).
    void drop_references();
    // The tow chain from this object leads back to it.
    bool tow_chain_loops() const;
    // The crew of a deployed player craft blows it up rather than be towed away.
    bool crew_resists_tow() const;
    // Points every gun straight along the object's frame composed with `frame`, and fires it.
    void aim_guns_ahead(const frame3d& frame);
    // Height of the model's lowest point below its origin (the type caches it; persons measure
    // every time).
    float ground_height();
    void set_script_ids(int16_t id, int16_t second);
    // The player record's record of a deployed ground unit of the command craft, else null.
    TEAM_CLASS* atv_record() const;
    bool is_deployed_probe() const;
    bool is_player_asset() const;
    // Exchanges two objects' contents; each keeps its list link and craft slot number.
    static void swap(dynamic& a, dynamic& b);

    // Surface placement and the altitude read-out (surface_placement.cpp).
    // Puts the object on the surface of its surface region at the map point, facing the world
    // point (1000, 0, 0), resting on the object found there; afloat over water.
    void place_on_ground(double x, double y);
    // Altitude in feet: above sea level with msl, else above the terrain. With a text, it is
    // written there (at most text_size bytes) with " MSL" or " AGL" when suffix is set; with
    // thousands, above 1000 ft as thousands and hundreds ("12.3"). Below the terrain the
    // sea-level figure is written and returned.
    float altitude_text(char* text, size_t text_size, bool suffix, bool msl, bool thousands);

    // Lines of fire (lines_of_fire.cpp).
    // The target is the nearest object that the line from this object's hull to it meets.
    bool clear_line_to(const dynamic* target) const;
    // The live object first met along gun n's (turret n's) line of fire, else null.
    dynamic* gun_line_target(int n);
    dynamic* turret_line_target(int n) const;

    // The standing order of the object's caste (caste_orders.cpp); false when it has none.
    bool caste_default_order();
    // Relations of the object's race and caste (`side`) to a race and caste pair, read from the
    // relation tables alone (world/relations.cpp).
    bool hostile_to_codes(int race_code, int caste_code) const;
    bool friendly_to_codes(int race_code, int caste_code) const;
    // Script conditions: the object's race or caste is the code or falls in its category
    // (world/caste_picks.cpp).
    bool race_matches(int code) const;
    bool caste_matches(int code) const;

    // Taking over a vehicle as one of the player's craft (commandeer.cpp).
    // The object's type may be taken over by the player's career.
    bool can_commandeer() const;
    // Called on the player's person: the object becomes the last craft slot of its kind and the
    // player boards it.
    void commandeer(dynamic* vehicle);

    // Called on a person: moves it 3 m behind p and sends its followers after it
    // (transporter.cpp).
    void use_transporter(const dynamic* destination, const vec3d& p);

    // Amount of an item carried, wherever the object's stores live; cargo_add never takes it
    // below 0 (cargo.cpp).
    int cargo_count(int item) const;
    void cargo_add(int item, int16_t delta);
    // Adds the object's cargo to the scratch cargo manifest; writes the manifest back as the
    // object's cargo (ai/cargo_manifest.cpp).
    void cargo_gather();
    void cargo_store();
    // The point of the object's random patrol route on a planet surface, the route made on first
    // use; (0, 0, 0) elsewhere (patrol_route.cpp).
    vec3d& patrol_point(vec3d& out);
    // The player's own person is aboard this object, directly or in a craft stowed in it
    // (player_aboard.cpp).
    bool player_aboard() const;
    bool is_civilian_person() const { return is_person() && crew_index < 0; }

    // Support links (world/support_links.cpp): rests the object on another; leaves the object it
    // rests on; takes over another object's support link and attached objects.
    // True when the contact is taken as resting; false when the slope is too steep to rest on.
    bool land_on(dynamic* other, bool flag);
    void leave_support();
    void take_over_support(dynamic* other);
    void take_attached(dynamic* other);
    // Empties the attached list; each object carried leaves its support link.
    void release_attached();
    // The attached list (world/support_links.cpp): records the object's place in this object's
    // frame (reusing a free node); unlinks and frees its node; moves this object directly after its
    // support in the region's list when the support comes later.
    attach_node* add_attached(dynamic* object);
    void remove_attached(dynamic* object);
    void order_after_support();
    // Collisions (world/collision_*.cpp, world/avoidance.cpp): the tumble an impact gives; a
    // person starts going round an obstacle it ran into, and the per-frame step of that avoidance.
    void impact_spin(int other_size, const vec3d& relative_velocity);
    void avoid_obstacle(dynamic* obstacle);
    void avoid_step();
    // A walking unit that bumps into something turns back (ai/).
    void walk_bump();
    // Removal without explosion: the region's purge frees the object later (removal.cpp).
    void vanish();
    // Damage (damage.cpp) and destruction (kill.cpp): the culprit names the cause when there is no attacker;
    // kill is the one way to destroy an object and explodes live ones.
    void hit(int amount, dynamic* attacker, const char* culprit, bool bypass_shield, bool from_player);
    void take_damage(int amount, dynamic* attacker, const char* culprit, bool bypass_shield, bool from_player);
    // The player's vehicles and crew persons (damage_slots.cpp): true when the hit destroys them.
    bool damage_person_slot(int amount, bool bypass_shield);
    bool damage_fighter_slot(int amount, bool bypass_shield);
    bool damage_shuttle_slot(int amount, bool bypass_shield);
    bool damage_vehicle_slot(int amount, bool bypass_shield);
    bool damage_command_craft(int amount, bool bypass_shield);
    void damage_alarms(int old_hull_level, int old_integrity, int old_shield, int new_hull_level);
    // Takes part of the remaining amount from one level drawn at random; false when every level
    // is already 0.
    bool damage_subsystem_step(int& remaining);
    // Disabling and the abandon countdown (damage_reactions.cpp).
    void set_disabled(bool on);
    void start_abandon_countdown();
    void renew_abandon_countdown();
    void kill(dynamic* killer, bool allow_pods, const char* reason);
    void explode(dynamic* killer, bool allow_pods, const char* reason);
    // A random compact cargo list of that many entries of count each (explosion_pods.cpp).
    void fill_random_cargo(int entries, int count);
    // The full cargo table of a civilian, made from the compact list (ai/).
    void cargo_expand();
    // A destroyed leader's formation gets a new leader (ai/).
    void pass_leadership();
    // Motion of one frame of an object that is not a person (motion_step.cpp, ground_contact.cpp,
    // floating.cpp): thrust, integration and turn bleed; the planets' keep-out shells in space;
    // ground and water contact on a planet surface; ships and anything else in the sea.
    void motion_step(int ms);
    void planet_keep_out();
    void ground_contact(int ms);
    void naval_step(int ms);
    // The model's contact rectangle as two corners in local axes; false without one
    // (world/collision.cpp).
    bool contact_box(vec3d& corner_a, vec3d& corner_b);
    // Unless the object is of the player's fleet or has a script identity, it is removed 300000 ms
    // from now (objects/sos_timer.cpp).
    void start_sos_timer();
    // A new scan for threats around the object (ai/threat_scan.cpp).
    void scan_threats();
    // Called on the carrier: takes one of the player's craft aboard; true when it docked
    // (world/craft_transit.cpp).
    bool recover_craft(dynamic* craft);
    // The trail a craft draws while it enters an atmosphere (world/transit_entry_trail.cpp).
    void entry_trail_on();
    void entry_trail_off();
    // The planet or moon item the object belongs to, or null (world/planet_item.cpp).
    ::region_item* planet_item();
    // Arrival at an object and the waypoint actions (arrival.cpp, waypoint_actions.cpp).
    // The object has reached obj (the object of its order, or a hop on its way).
    void arrive(dynamic* obj);
    // Performs the action of the waypoint the set heads for: 0 the object stays there, 1 done,
    // 2 done and used up.
    int waypoint_action(::waypoint_set* set);
    // Moves the set on: 0 no waypoint left (the caller ends its frame), 1 stop advancing this
    // frame (back at start_index, or the end handled), 2 heading for a new waypoint.
    int waypoint_advance(::waypoint_set* set, int start_index);
    // A player-fleet craft tells the player it waits for orders.
    void report_awaiting_orders();
    // A shuttle's or ground vehicle's k-th occupant (crew slot id), 255 past the last or for any
    // other object; whether that crew member may go out where the craft is (waypoint_actions.cpp).
    int craft_occupant(int k) const;
    bool occupant_may_go_out(int crew_id) const;
    // Moves the object into another region at position, facing look (world/region_change.cpp).
    void change_region(const vec3d& position, const vec3d& look, ::region* from, ::region* to);
    // A random exit of the region (ai/exits.cpp); moving the items of a range of item types
    // between two objects and unloading cargo at a waypoint (ai/cargo_transfer.cpp).
    dynamic* pick_exit(int kinds, int flag);
    void transfer_cargo(dynamic* other, int first_item, int last_item);
    void deliver_cargo();
    // Sends the object home to its launcher or a home it finds (return_to_base.cpp).
    void return_to_base();
    // Standing orders of the AI (ai/standing_orders.cpp).
    void flee(dynamic* threat);
    void visit_random_planet();
    void tow_derelict_to_station();
    // Resupply (ai/resupply.cpp): missiles reloaded, lost fighters replaced, damage repaired.
    void rearm_missiles();
    void replace_lost_fighters();
    void repair_all();

    // Engine and smoke trails on the model's trail tags (trails.cpp); the engine, weapon and tow
    // shares of power in percent (system_levels.cpp).
    int engine_level();
    int weapons_level();
    int tow_speed_percent() const;
    // One frame of approach toward the goal (null: none), which may open a hyperspace jump
    // (approach_speed.cpp); one frame of travel through the object's anomaly
    // (hyperspace_travel.cpp).
    void hyperspace_jump(dynamic* goal);
    void hyperspace_travel(int ms);
    // Where the object heads next: the object itself when it has nowhere to go, null when it must
    // stop (goals.cpp). The goal position raises tall targets by a tenth of their height when
    // mid_height is set; it returns out.
    dynamic* get_goal();
    vec3d& goal_position(vec3d& out, bool mid_height);
    // Placement (placement.cpp): the point a towed object hangs from, the position with the
    // contact-list entry, the motion step's result, and a pose relative to another object.
    void tow_anchor(vec3d& out) const;
    void set_position(const vec3d& p);
    void commit_position();
    static void place_relative(const dynamic& anchor, dynamic& placed, const vec3d& offset, const vec3d& look);
    // Two flash records (flare and streak) along from -> to at the end of aux_list.
    void add_muzzle_flash(const vec3d& from, const vec3d& to, float scale, int kind);
    // Empties the waypoint set of a craft slot 0-48.
    void reset_waypoints();
    // Cloak state changes (cloak.cpp).
    void cloak_begin();
    void cloak_end();
    void cloak_complete();
    void cloak_clear();
    void cloak_disturbed();
    void cloak_after_load();
    // The gate object of the first hop from one region toward another, storing the route state;
    // null without a route (world/routes.cpp).
    dynamic* route_next_gate(::region* from, ::region* to);
    // The player's vehicle has its gun fitted; the command craft has a cloak and can use it
    // (craft_readiness.cpp).
    bool has_gun() const;
    bool has_cloak() const;
    bool cloak_ready() const;
    // The command craft has turrets and the player's craft's class fits a turret array
    // (craft_asset_class.cpp).
    bool has_turrets() const;
    // The class describing a player vehicle: a support craft takes its slot's entry of the player
    // ship's craft lists while the command craft is in play, the last slot of a kind the class of
    // the craft taken over into it; anything else the player's class (craft_asset_class.cpp).
    const AssetClass* asset_class() const;
    // Walking speed factor of a person on foot (ai/).
    float fp_speed_factor() const;
    // Ages a destroyed object by one frame; rolls a warship's cloak (world/region_objects).
    void step_dying();
    void roll_cloak();
    // The wrecked look of a sleeping object (objects/); a new person's gear and its best weapon
    // (ai/).
    void apply_damage_skin();
    // One frame of a destroyed object's wreck (wreck_step.cpp): break-apart, explosion,
    // fragments, a person's death; the status becomes the wreck's counter.
    void destroyed_step(int ms);
    // Effects on the object's model (fragments.cpp, object_effects.cpp).
    void blast_fragments();
    void smoke_grenade_effect();
    void impact_effect(const vec3d& point, const vec3d& direction);
    void beam_down_effect();
    void beam_up_effect();
    void body_burn_effect();
    // Taking objects out of play and back for the scripts (hiding.cpp): the first deactivate
    // hides, the second removes.
    void deactivate();
    void activate();
    // Puts the object at map x, y (m) of the planet's named zone, altitude_ft above sea level
    // (0: on the ground), facing the 16-bit heading; nothing without the zone (map_placement.cpp).
    void place_on_map(const ::region_item& planet, const char* zone_name, double map_x, double map_y,
                      double altitude_ft, int heading);
    // The same on the planet-surface region's own map, and on the map of the planet of that name.
    void place_in_mzone(const ::region& surface, const char* zone_name, double map_x, double map_y, double altitude_ft,
                        int heading);
    void place_on_planet_map(const char* planet_name, const char* zone_name, double map_x, double map_y,
                             double altitude_ft, int heading);
    // Integrity from the subsystem levels, and a hurt person's reaction (integrity.cpp).
    void update_integrity();
    void hit_reaction(uint8_t force);
    // A shuttle delivers and collects its drone or ground vehicle (shuttle_payloads.cpp); an
    // index of -1 collects the first one found.
    void deliver_vehicle();
    void deliver_drone();
    void collect_drone(int n);
    void collect_vehicle(int n);
    // Steering (steering.cpp, turn_rates.cpp, wander_point.cpp); dt in seconds, ms in ms.
    // Smooths a turn-rate field toward the turn wanted this frame (angle in coarse units, 1024 a
    // right angle) and returns it in binary-angle units per frame.
    float turn_rate_step(int angle, int side, float& rate, float max_rate, float dt, float cap, int divisor);
    // Turns toward motion_vec_b by the move mode, or keeps a fixed orbit.
    void steer_to_goal(float dt);
    void steer(float dt);
    void recover_forward(int ms);
    void jink_step(float dt);
    void roll_level(int ms);
    void level_out(int ms);
    void pick_wander_point();
    // Holding clear of the terrain ahead, and leaving the ground (terrain_following.cpp); inline
    // for an object that is not on the ground, as the AI asks every craft in flight each frame.
    void terrain_follow(int ms);
    void lift_off()
    {
        if (on_ground != 0)
            leave_ground();
    }
    // lift_off for an object on the ground.
    void leave_ground();
    // Persons on foot: walking, falling, swimming and the air supply (person_physics.cpp,
    // person_water.cpp, breathing.cpp); ms in ms, dt in seconds.
    void fp_motion_step(int ms);
    void fp_ground_contact(float dt);
    void fp_water_step(int ms);
    // Uses air for ms at percent of the normal rate; suffocates once it is gone.
    void breathe(int ms, int percent);
    bool fp_free_of_ground() const;
    bool is_player_person() const { return slot == player_person_slot; }
    bool is_held_by_tow() const { return towed_by != nullptr && towed_by->towing == this; }
    // Munitions that fly without steering (munition_flight.cpp, grenades.cpp).
    void free_flight(int ms);
    void rocket_step(float dt);
    void grenade_step(float dt);
    void grenade_bounce();
    // Turns one axis of the frame (kind 1 nose, 2 lateral, 3 up), or the given vector, toward the
    // target by at most `limit` 16-bit angle units; returns the step (axis_turning.cpp).
    int turn_axis_toward(int kind, const vec3d& target, const vec3d& axis, float scale, int limit, bool turn_away,
                         vec3d* turned);
    // Turns the up axis toward world up.
    void level_up(int n);
    // On-foot services (ai/): asks for a stance; puts an item kind into the hands and returns the
    // kind held; whether the weapon in hand lets the person lie down.
    void fp_set_stance(int stance);
    int fp_select_item(int kind, int mode);
    bool fp_light_weapon() const;
    void fp_equip();
    void fp_best_weapon(int flag);
    // What the AI checks before it fires (ai/): the target can be seen; a cloaked object that holds
    // fire while cloaked shows itself; the model of the weapon in hand, or null.
    bool has_line_of_sight(const dynamic* other) const;
    void uncloak_to_fire();
    dvModel* fp_weapon_model() const;
    // The figure the person is drawn as (ai/): 0..13, 6 anywhere off a planet surface; the model in
    // the hand put back to the hand's own pose for the figures 0..10.
    int fp_character_code() const;
    void fp_reset_weapon_pose();

    // The per-object frame (object_update*.cpp, dormancy.cpp, tractor_beam.cpp): the update of
    // one live object, which may remove it; its companion steps; the time skip of a sleeper.
    void update(int ms);
    void gas_damage();
    void update_damage_smoke();
    // Inline while the object has no cloak running, as most have not.
    void update_cloak()
    {
        if (cloak != 0)
            step_cloak();
    }
    // update_cloak for an object whose cloak runs.
    void step_cloak();
    void dormant_tick(int ms);
    void follow_tower();
    void fp_step_animation(int previous_ms);
    // Services the update and the region pass call: avoidance steering and the keep-alive of the
    // groups of referred objects (world); the think steps, a person's fire and the player's
    // contacts (ai); the player's missile weapons (missile_readiness.cpp); the weapon release of the player's
    // vehicles, kind 1 guns, 3 turrets, 4 missile (weapon_release.cpp).
    void avoidance_step();
    void renew_group_keepalive();
    void ai(int ms);
    void fp_ai(int ms);
    void fp_fire();
    void update_contacts();
    bool is_towable() const;
    bool has_missile_system() const;
    // The vehicle carries mine launchers; the player aims a naval craft's gun (missile_readiness.cpp).
    bool has_mine_system() const;
    bool naval_view_active() const;
    dynamic* fire_weapon(int kind);

    // Craft actions of the player's vehicles (craft_actions_*.cpp): each checks the kind of slot,
    // power and stores, switches the system and reports it; a refused action changes nothing.
    // Shield modes: 0 percent of the maximum, 1 up a quarter, 2 full, 3 down a quarter, 4 off.
    void shields_down();
    void set_shield_level(int mode, int percent);
    void tractor_engage();
    void tractor_release();
    void cloak_engage();
    void cloak_disengage();
    void engines_start();
    void engines_stop();
    void reactor_start();
    void reactor_stop();
    void arm_weapons();
    void disarm_weapons();
    // The command craft's ion disruptor can fire (iod_readiness.cpp).
    bool iod_ready() const;

    // The tactical state machine of craft and vehicles (tactical.cpp and the tactical_* files):
    // one frame of the AI state; pursuit with lead and speed matching, break-off, and the
    // vertical landing (pursuit.cpp, vertical_landing.cpp).
    void tactical(int dt_ms);
    void tactical_pursue(int dt_ms, bool break_flag);
    void tactical_land(int dt_ms);

    // Docking, capture and the area orders (docking.cpp, capture.cpp, area_orders.cpp).
    // The object docks with other: stowed by the fleet, seated aboard, back in its bay, or out
    // of play.
    void dock(dynamic* other);
    // False when a fleet shuttle must not dock with the goal now; it has then been given a new
    // order.
    bool check_tow_docking(dynamic* goal);
    // Called on the tower: delivering towed to goal counts as a recovery.
    bool tow_is_recovery(const dynamic* towed, const dynamic* goal) const;
    // Called on the prize: it changes hands to the captor, and the world's references to it in
    // its old role are cut.
    void capture(dynamic* captor);
    // One step of a PATROL, LAY, SWEEP or SAR order; the shuffled legs of the object's region.
    void area_order_step();
    void build_sweep_list();
    bool is_towing() const { return towing != nullptr && towing->towed_by == this; }
    bool is_station() const;
    bool in_atv_slots() const { return slot >= 33 && slot <= 48; }
    bool is_cloaked() const { return cloak == 2; }

    // Persons on foot in the tactical state machine, planet entry and exit, team deployment, the
    // transporter, dust-off and escape pods (tactical_person.cpp, planet_entry.cpp,
    // planet_exit.cpp, team_deployment.cpp, dust_off.cpp, escape_pods.cpp).
    void tactical_person(int dt_ms);
    // Places the object on the surface of the planet planet_obj stands for; false while it is not
    // close enough (distance from its centre) or there is no surface.
    bool enter_planet(dynamic* planet_obj, float distance, ::waypoint_set* set);
    // A fleet craft remembers where it will come out of the planet's atmosphere.
    void remember_planet_exit(const dynamic* planet_obj);
    void tactical_leave_planet(int dt_ms);
    void tactical_deploy_team(int dt_ms);
    void tactical_beam_up(int dt_ms);
    void tactical_beam_down(int dt_ms);
    void tactical_halt(int dt_ms);
    void tactical_landing_ops(int dt_ms);
    // A landed escape pod puts its pilots out and waits two minutes before it goes.
    void escape_pod_landed();
    // A person takes its leader's stance and readies a weapon when the leader holds one.
    void match_leader_stance();
    // On-foot movement (ai/): walks toward the goal object, or motion_vec_b without one; turns
    // toward motion_vec_b; the first live object on the aim ray, the ray's end in aim_point.
    void fp_walk_toward(dynamic* goal, float dt);
    void fp_turn_toward_goal(float dt);
    dynamic* fp_pick_aim();
    // The region the object's region item leads to, or null (world/item_links.cpp); the planet
    // item a fleet craft belongs to (world).
    ::region* item_link_region() const;
    void set_planet_item(::region_item* item);
};

inline leader_link& leader_link::operator=(dynamic* leader)
{
    if (leader != nullptr)
        leader->led.set();
    leader_ = leader;
    return *this;
}
