/*
 * Converts a craft slot to and from a byte image of fixed layout, independent of the process's
 * pointer size, padding and byte order. One set of templates names each stored field with its
 * offset, and the visitor handed to them does the work: image_writer stores, image_reader loads,
 * prefix_reader loads what a short image holds, and layout_checker tests the offsets. Pointers
 * pass through a slot_pointer_rule, which by default keeps only whether they were null. Since all
 * visitors walk the same list, a change to it reaches reading, writing and checking together.
 */
#include "objects/slot_image.h"

#include <cstring>
#include <type_traits>

#include "objects/craft_slots.h"

namespace {

// Widths of the stored kinds: integers keep their own, pointers are 4-byte slots, a dvVector is
// its table word and four floats, a frame is nine floats, its origin and the changed flag.
template <class T>
constexpr size_t stored_width()
{
    using U = std::remove_cv_t<T>;
    // Arrays recurse into their element type, so 16 pointers take 16 * 4 = 64 bytes even where a
    // pointer in memory takes 8. The last branch suits only scalars stored at their memory size; a
    // type with padding or pointers inside needs its own branch here and in both visitors.
    if constexpr (std::is_array_v<U>)
        return std::extent_v<U> * stored_width<std::remove_extent_t<U>>();
    else if constexpr (std::is_pointer_v<U> || std::is_same_v<U, leader_link>)
        return 4;
    else if constexpr (std::is_same_v<U, vec3d>)
        return 24;
    else if constexpr (std::is_same_v<U, frame3d>)
        return 61;
    else if constexpr (std::is_same_v<U, dvVector>)
        return 20;
    else
        return sizeof(U);
}

// ---- The offset table: every stored field, in image order. ----

template <class V, class P>
void craft_point_fields(V& v, size_t at, P& point)
{
    // A point takes 36 bytes, 24 for the position and 12 for the values, which is why the two
    // manual points sit at 4053 and 4089.
    v(at, point.pos);
    v(at + 24, point.values);
}

// A tire takes 61 bytes, the last being the single byte at 60. The caller's step must match, since
// nothing pads the image to even offsets.
template <class V, class T>
void tire_fields(V& v, size_t at, T& tire)
{
    v(at, tire.a);
    v(at + 24, tire.b);
    v(at + 48, tire.angle);
    v(at + 52, tire.degrees_per_unit);
    v(at + 56, tire.node);
    v(at + 60, tire.present);
}

// A mount takes 195 bytes. The offsets array fills 8 to 167, and tag_kind takes the last four
// bytes, from 191.
template <class V, class M>
void mount_fields(V& v, size_t at, M& mount)
{
    v(at, mount.turret_node);
    v(at + 4, mount.barrel_node);
    v(at + 8, mount.offsets);
    v(at + 168, mount.n_offsets);
    v(at + 172, mount.yaw);
    v(at + 176, mount.pitch);
    v(at + 180, mount.pitch_min);
    v(at + 184, mount.pitch_max);
    v(at + 188, mount.present);
    v(at + 189, mount.flag_b);
    v(at + 190, mount.limits_set);
    v(at + 191, mount.tag_kind);
}

// The caller steps by 28 bytes per probe: the launcher pointer at 24 takes four bytes, like every
// pointer in the image.
template <class V, class P>
void probe_fields(V& v, size_t at, P& probe)
{
    v(at, probe.object);
    v(at + 4, probe.launch_minute);
    v(at + 8, probe.state);
    v(at + 12, probe.detached);
    v(at + 16, probe.launch_word);
    v(at + 20, probe.item);
    v(at + 24, probe.launcher);
}

template <class V, class C>
void consumer_fields(V& v, size_t at, C& consumer)
{
    v(at, consumer.request);
    v(at + 4, consumer.grant);
    v(at + 8, consumer.level);
    v(at + 12, consumer.scale);
    v(at + 16, consumer.period_ms);
}

// The calls must stay in ascending order without gaps, because layout_checker expects each field
// to start where the one before it ended. For example, pos starts at 8 and takes 24 bytes, so
// radius has to be at 32. Reserved fields are listed for the same reason: leaving one out would
// open a gap.
template <class V, class D>
void dynamic_fields(V& v, D& d)
{
    v(0, d.next);
    v(4, d.flags);
    v(8, d.pos);
    v(32, d.radius);
    v(36, d.reserved_a);
    v(40, d.reserved_b);
    v(44, d.reserved_c);
    v(50, d.model_group);
    // A frame takes 61 bytes, so the next field falls on the odd offset 115. From here on many
    // fields are unaligned, which is why the visitors work byte by byte and never cast the image
    // to a wider type.
    v(54, d.orient);
    v(115, d.objdef_index);
    v(117, d.status);
    v(118, d.hit_points);
    v(119, d.region);
    v(123, d.race);
    v(124, d.side);
    v(125, d.disabled);
    v(126, d.radar_mark);
    v(127, d.group_member);
    v(131, d.model_instance);
    v(135, d.base_vec_a);
    v(159, d.base_vec_b);
    v(183, d.reserved_e);
    v(187, d.reserved_f);
    v(191, d.reserved_g);
    v(192, d.reserved_h);
    v(193, d.reserved_i);
    v(194, d.launcher);

    v(198, d.vel);
    v(222, d.motion_def);
    v(226, d.speed);
    v(230, d.speed_set);
    v(234, d.life_ms);
    v(238, d.energy);
    v(240, d.reserved_j);
    v(242, d.last_collider);
    v(246, d.grace_ms);
    v(250, d.spin_axis);
    v(274, d.spin_rate);
    v(278, d.sweep_from);
    v(302, d.prev_pos);
    v(326, d.walk_speed);
    v(330, d.place_word_a);
    v(334, d.place_word_b);
    v(338, d.effect);

    v(342, d.slot);
    v(344, d.crew_index);
    v(346, d.order);
    v(347, d.ai_state);
    v(348, d.move_mode);
    v(349, d.jink_count);
    v(350, d.jink_timer);
    v(354, d.capture_timer);
    v(358, d.abandon_ms);
    v(362, d.target);
    v(366, d.leader);
    v(370, d.escort_target);
    v(374, d.order_target);
    v(378, d.contacts);
    v(382, d.orbit_body);
    v(386, d.goal_object);
    v(390, d.watch_target);
    v(394, d.support);
    v(398, d.attached_owner);
    v(402, d.attached);
    v(406, d.attached_tail);
    v(410, d.collision_normal);
    v(434, d.avoid_dir);
    v(458, d.avoid_timer);
    v(462, d.align_timer);
    v(466, d.towing);
    v(470, d.towed_by);
    v(474, d.tow_goal);
    v(478, d.order_param);
    v(480, d.order_param2);
    v(482, d.waypoint);
    v(484, d.reserved_k);
    v(486, d.think_ms);
    v(490, d.think_period);
    v(494, d.dormant_ms);
    v(498, d.damage_skin);
    v(502, d.goal_range);
    v(506, d.hold_altitude);
    v(510, d.clearance);
    v(514, d.pitch_rate);
    v(518, d.roll_rate);
    v(522, d.yaw_rate);
    v(526, d.contact_slot);
    v(530, d.spin_phase);
    v(542, d.orbit_tilt);
    v(546, d.reserved_l);
    v(548, d.steer_point);
    v(572, d.extra_vel);
    v(596, d.orbit_radius);
    v(600, d.objdef);
    v(604, d.class_ref);
    v(608, d.jump_recharge);
    v(612, d.gun_charge);
    v(616, d.shield);
    v(620, d.shield_max);
    v(624, d.hull);
    v(628, d.hull_max);
    v(632, d.bay_craft);
    v(636, d.n_fighters);
    v(638, d.n_missile_kinds);
    v(640, d.missile_capacity);
    v(642, d.bays);
    v(646, d.tubes);
    v(650, d.missile_load);
    v(654, d.turrets);
    v(658, d.cargo);
    v(662, d.cargo_full);
    v(666, d.guns);
    v(670, d.pilot_name);
    v(674, d.label_name);
    v(678, d.name_c);
    v(682, d.name_d);
    v(686, d.model_name);
    v(690, d.script);
    v(694, d.move_pc);
    v(698, d.script_pc2);
    v(702, d.script_blocks);
    v(706, d.script_size);
    v(708, d.script_id);
    v(710, d.script_id2);
    v(712, d.group_key);
    v(714, d.integrity);
    v(716, d.integrity_low);
    v(718, d.attack_reported);
    v(720, d.reserved_m);
    v(722, d.goal);
    v(746, d.goal_spot);
    v(770, d.goal_spot_index);
    v(774, d.jump_fx_timer);
    v(778, d.impact_word);
    v(782, d.fx_timer);
    v(786, d.anomaly);
    v(790, d.wander_point);
    v(814, d.entry_point);
    v(838, d.land_reach_id);
    v(840, d.home_region);
    v(844, d.birth_region);
    v(848, d.ident);
    v(852, d.cloak);
    v(856, d.cloak_flicker_ms);
    v(860, d.cloak_report_ms);
    v(864, d.ground_timer);
    v(868, d.listing_timer);
    v(872, d.sink_timer);
    v(876, d.hold_ms);
    v(880, d.stranded_ms);
    v(884, d.activity);
    v(885, d.on_ground);
    v(886, d.route_state);
    v(888, d.route_flag);
    v(889, d.comm_flag);
    v(890, d.fx_flags);
    v(891, d.reserved_n);
    v(892, d.n_cargo);
    v(893, d.n_known_regions);
    v(895, d.list_word_a);
    v(897, d.list_word_b);
    v(899, d.list_word_c);
    v(901, d.n_waypoints);
    v(903, d.waypoint_index);
    v(905, d.n_evade);
    v(907, d.evade_index);
    v(909, d.known_regions);
    v(913, d.waypoints);
    v(917, d.evade);
    v(921, d.order_list);
    v(925, d.sweep_timer);
    v(929, d.aux_list);
    v(933, d.derelict);
    v(934, d.halted);
    v(935, d.hold_fire);
    v(936, d.script_flag_c);
    v(937, d.cloak_detector);
    v(938, d.invulnerable);
    v(939, d.stealth);
    v(940, d.fixed_site);
    v(941, d.level_a);
    v(942, d.level_b);
    v(943, d.health);
    v(944, d.level_c);
    v(945, d.ai_flags);
    v(946, d.n_pods);
    v(947, d.map_flags);
    v(948, d.map_offset);
    v(952, d.dock_target);
    v(956, d.docked_stay_ms);
    v(960, d.nav_region);
    v(962, d.relations);
    v(966, d.coll_flags);
    v(967, d.script_fire_word);
    v(971, d.air_ms);
    v(975, d.air_aux);
    v(979, d.fp_weapon_name);
    v(983, d.reserved_o);
    v(987, d.fp_byte_a);
    v(988, d.fp_byte_b);
    v(989, d.fp_byte_c);
    v(990, d.fp_byte_d);
    v(991, d.fp_byte_e);
    v(992, d.fp_move_state);
    v(993, d.fp_byte_f);
    v(994, d.fp_float);
    v(998, d.reserved_p);
    v(999, d.fp_flying);
    v(1000, d.fp_byte_g);
    v(1001, d.medkit_half);
    v(1002, d.fp_byte_i);
    v(1003, d.fp_word_a);
    v(1007, d.choke_timer);
    v(1011, d.fp_selected);
    v(1015, d.fp_throw_ms);
    v(1019, d.fp_fuse_ms);
    v(1023, d.fp_word_c);
    v(1027, d.fp_timer_a);
    v(1031, d.pain_ms);
    v(1035, d.fp_action);
    v(1039, d.fp_gesture_ms);
    v(1043, d.fp_saved_stance);
    v(1047, d.fp_saved_gait);
    v(1051, d.fp_saved_item);
    v(1055, d.fp_anim);
    v(1059, d.fp_stamina);
    v(1063, d.fp_byte_j);
    v(1064, d.fp_ride);
    v(1068, d.smoke_check_ms);
    v(1072, d.fp_word_d);
    v(1076, d.fp_word_e);
    v(1080, d.prone_ms);
    v(1084, d.fp_word_f);
    v(1088, d.fp_busy);
    v(1092, d.transport_delay);
    v(1096, d.fp_timer_c);
    v(1100, d.fp_anim_time);
    v(1104, d.items);
    v(1108, d.fp_weapon_attached);
    v(1109, d.fp_weapon_item);
    v(1113, d.saved_record_kind);
    v(1117, d.saved_record);
    v(1121, d.class_override);
    v(1125, d.n_contacts);
    v(1126, d.dustoff_ms);
    v(1130, d.tow_ms);
    v(1134, d.leader_crew_ref);
    v(1136, d.reserved_q);
    // The last tire starts at 1190 + 7 * 61 = 1617 and ends at 1678, where weapon_group begins.
    for (size_t i = 0; i < 8; ++i)
        tire_fields(v, 1190 + i * 61, d.tires[i]);
    v(1678, d.weapon_group);
    v(1682, d.weapon_mount_index);
    v(1686, d.fp_byte_k);
    v(1687, d.fire_cooldown);
    v(1688, d.aim_point);
    v(1712, d.mounts_built);
    // The mounts lie group by group, four to a group. The last one, group 2 and i 3, starts at
    // 1713 + 11 * 195 = 3858 and ends at 4053, the first offset of the control part.
    for (size_t group = 0; group < 3; ++group) {
        for (size_t i = 0; i < 4; ++i)
            mount_fields(v, 1713 + (group * 4 + i) * 195, d.mounts[group][i]);
    }
}

// Offsets count from the start of the whole image, not of the control part, so this list continues
// the one in dynamic_fields. A field that changes size there shifts every offset here.
template <class V, class C>
void control_fields(V& v, C& c)
{
    craft_point_fields(v, 4053, c.manual_point_a);
    craft_point_fields(v, 4089, c.manual_point_b);
    v(4125, c.hud_word_a);
    v(4127, c.hud_word_b);
    v(4129, c.hud_word_c);
    v(4131, c.scene_word_a);
    v(4135, c.scene_word_b);
    v(4139, c.scene_word_c);
    v(4143, c.scene_word_d);
    v(4147, c.scene_word_e);
    v(4151, c.scene_word_f);
    v(4155, c.orbit_exit_point);
    v(4179, c.planet_center);
    v(4203, c.autopilot_goal);
    v(4227, c.control_word_a);
    v(4229, c.control_word_b);
    v(4231, c.control_word_c);
    v(4233, c.status_notice_minute);
    v(4237, c.map_scale);
    v(4241, c.planet_item);
    v(4245, c.hud_mode);
    v(4246, c.hud_mode_b);
    v(4247, c.reserved_a);
    v(4248, c.mfd1_page);
    v(4249, c.mfd2_page);
    v(4250, c.mfd_sub_page);
    v(4251, c.key_state);
    v(4252, c.mfd_focus);
    v(4253, c.target_display_mode);
    v(4254, c.mfd2_on);
    v(4255, c.mfd_toggle_a);
    v(4256, c.mfd_toggle_b);
    v(4257, c.rtm_filter);
    v(4261, c.iod_level);
    v(4262, c.pta_level);
    v(4263, c.mode_bytes_a);
    v(4271, c.mode_bytes_b);
    v(4279, c.mode_bytes_c);
    v(4283, c.mode_bytes_d);
    v(4287, c.target);
    v(4291, c.target_b);
    // Ten probes of 28 bytes take 280, from 4295 up to atv_units at 4575.
    for (size_t i = 0; i < 10; ++i)
        probe_fields(v, 4295 + i * 28, c.probe_slots[i]);
    v(4575, c.atv_units);
    v(4639, c.throttle);
    v(4643, c.deploy_state);
    v(4644, c.show_portraits);
    v(4645, c.deploy_word);
    v(4647, c.weapons_armed);
    v(4648, c.launch_flag);
    v(4649, c.launched_flag);
    v(4650, c.engine_on);
    v(4651, c.reactor_on);
    v(4652, c.radar_range_mode);
    v(4653, c.hud_options);
    v(4654, c.turret_auto);
    v(4655, c.in_transition);
    v(4656, c.sensor_boost);
    v(4657, c.autopilot);
    v(4658, c.is_command_craft);
    v(4659, c.is_fighter);
    v(4660, c.is_shuttle);
    v(4661, c.is_atv);
    v(4662, c.is_other);
    v(4663, c.is_person);
    v(4664, c.person_flag);
    v(4665, c.landing_state);
    v(4666, c.control_flags);
    v(4667, c.control_flag_b);
    v(4668, c.warn_fire);
    v(4669, c.warn_missile_lock);
    v(4670, c.warn_c);
    v(4671, c.warn_d);
    v(4672, c.warn_e);
    v(4673, c.hostile_present);
    v(4674, c.bonus_flag);
    v(4675, c.key_word_a);
    v(4679, c.key_word_b);
    v(4683, c.camera_point);
    v(4707, c.energy);
    v(4711, c.solar_input);
    v(4715, c.shield_reserve);
    v(4719, c.weapon_charge);
    v(4723, c.reserved_c);
    v(4735, c.fuel);
    v(4739, c.shield_power);
    v(4743, c.system_level_a);
    v(4745, c.system_level_b);
    v(4747, c.shield_setting);
    v(4749, c.pilot_report_level);
    v(4751, c.copilot_report_level);
    v(4753, c.iod_switch);
    v(4754, c.target_only);
    v(4755, c.cloak_time_ms);
    v(4759, c.launch_word);
    // This offset has a name instead of a number. The pointer loaded here does not survive
    // decoding: craft_slot_decode puts the slot's own one back.
    v(slot_image_mtd_states_offset, c.mtd_states);
    v(4767, c.level_flags);
    // Five consumers of 20 bytes take 100, from 4782 up to view_frame at 4882.
    for (size_t i = 0; i < 5; ++i)
        consumer_fields(v, 4782 + i * 20, c.consumers[i]);
    v(4882, c.view_frame);
    v(4943, c.priority_targets);
    v(5007, c.reactor_heat);
    v(5011, c.transit_flags);
    v(5012, c.hit_system);
    v(5016, c.hit_flash_ms);
    v(5020, c.control_word_d);
    v(5024, c.lift_timer);
    v(5028, c.menu_flag_a);
    v(5029, c.menu_flag_b);
    v(5030, c.menu_flag_c);
    // The last field has to end exactly at craft_slot_image_size, or the layout check reports the
    // offset where it does end.
    v(5031, c.scratch);
}

template <class V, class S>
void slot_fields(V& v, S& slot)
{
    using dynamic_part = std::conditional_t<std::is_const_v<S>, const dynamic, dynamic>;
    using control_part = std::conditional_t<std::is_const_v<S>, const craft_control, craft_control>;
    // Both parts have members called energy and target, so each list gets its own base part and
    // the names stay unambiguous. The const of the slot is carried over, which lets one list serve
    // both writing from a const slot and reading into a changeable one.
    dynamic_fields(v, static_cast<dynamic_part&>(slot));
    control_fields(v, static_cast<control_part&>(slot));
}

// ---- Little-endian words. ----

void put_word(uint8_t* at, uint32_t value, size_t width)
{
    // The lowest byte goes first: 0x1234 with width 2 becomes 34 12. Width must not exceed 4,
    // since a 32-bit value cannot be shifted by 32 or more.
    for (size_t i = 0; i < width; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t get_word(const uint8_t* at, size_t width)
{
    uint32_t value = 0;
    // Each byte is widened before the shift, so a high top byte does not run into the sign of an
    // int. The bytes above width stay zero.
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return value;
}

void put_f32(uint8_t* at, float value)
{
    uint32_t bits;
    // The bits are copied, not converted, so the value comes back exactly, negative zero included.
    // 1.0f has the bits 0x3F800000 and is stored as 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    put_word(at, bits, 4);
}

float get_f32(const uint8_t* at)
{
    const uint32_t bits = get_word(at, 4);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

void put_f64(uint8_t* at, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    // The low half goes first, which continues the little-endian order over all eight bytes. 1.0
    // is stored as six zero bytes, then F0 3F.
    put_word(at, static_cast<uint32_t>(bits), 4);
    put_word(at + 4, static_cast<uint32_t>(bits >> 32), 4);
}

double get_f64(const uint8_t* at)
{
    // The high half is widened to 64 bits before it is shifted; shifting a 32-bit value by 32
    // would be undefined.
    const uint64_t bits = get_word(at, 4) | static_cast<uint64_t>(get_word(at + 4, 4)) << 32;
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

// The storing visitor. The field's type alone selects the stored form, and the offset comes from
// the field list. It keeps references to the image and the rule, so both must outlive it.
class image_writer
{
public:
    image_writer(uint8_t* image, const slot_pointer_rule& rule) : image_(image), rule_(rule) {}

    template <class T>
    void operator()(size_t at, const T& field)
    {
        uint8_t* const out = image_ + at;
        if constexpr (std::is_array_v<T>) {
            for (size_t i = 0; i < std::extent_v<T>; ++i)
                (*this)(at + i * stored_width<std::remove_extent_t<T>>(), field[i]);
        } else if constexpr (std::is_pointer_v<T>) {
            // The rule receives the offset along with the pointer, so a rule can treat single
            // fields differently.
            put_word(out, rule_.store(at, field), 4);
        } else if constexpr (std::is_same_v<T, leader_link>) {
            (*this)(at, static_cast<const dynamic*>(field));
        } else if constexpr (std::is_same_v<T, float>) {
            put_f32(out, field);
        } else if constexpr (std::is_same_v<T, vec3d>) {
            put_f64(out, field.x);
            put_f64(out + 8, field.y);
            put_f64(out + 16, field.z);
        } else if constexpr (std::is_same_v<T, frame3d>) {
            for (int row = 0; row < 3; ++row) {
                // The rotation is stored row by row: row 1, column 2 lands at (1 * 3 + 2) * 4 =
                // 20.
                for (int column = 0; column < 3; ++column)
                    put_f32(out + (row * 3 + column) * 4, field.rotation[row][column]);
            }
            (*this)(at + 36, field.origin);
            out[60] = field.changed;
        } else if constexpr (std::is_same_v<T, dvVector>) {
            // The first word held the class's table pointer; it means nothing outside the process.
            put_word(out, 0, 4);
            put_f32(out + 4, field.x);
            put_f32(out + 8, field.y);
            put_f32(out + 12, field.z);
            put_f32(out + 16, field.w);
        } else {
            // A field of a type without its own branch, such as an enum or a double, stops the
            // build here instead of being stored wrongly.
            static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
            // A negative value keeps its low bytes: an int16_t of -1 widens to 0xFFFFFFFF and is
            // stored as FF FF.
            put_word(out, static_cast<uint32_t>(field), sizeof(T));
        }
    }

private:
    uint8_t* image_;
    const slot_pointer_rule& rule_;
};

// The loading visitor, branch for branch the mirror of image_writer. A change to a stored form has
// to be made in both, and in stored_width when the size changes.
class image_reader
{
public:
    image_reader(const uint8_t* image, const slot_pointer_rule& rule) : image_(image), rule_(rule) {}

    template <class T>
    void operator()(size_t at, T& field)
    {
        const uint8_t* const in = image_ + at;
        if constexpr (std::is_array_v<T>) {
            for (size_t i = 0; i < std::extent_v<T>; ++i)
                (*this)(at + i * stored_width<std::remove_extent_t<T>>(), field[i]);
        } else if constexpr (std::is_pointer_v<T>) {
            // The stored word is no address. The rule turns it into a pointer, and the cast trusts
            // it to return an object of the field's own type.
            field = static_cast<T>(rule_.load(at, get_word(in, 4)));
        } else if constexpr (std::is_same_v<T, leader_link>) {
            field = static_cast<dynamic*>(rule_.load(at, get_word(in, 4)));
        } else if constexpr (std::is_same_v<T, float>) {
            field = get_f32(in);
        } else if constexpr (std::is_same_v<T, vec3d>) {
            field.x = get_f64(in);
            field.y = get_f64(in + 8);
            field.z = get_f64(in + 16);
        } else if constexpr (std::is_same_v<T, frame3d>) {
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column)
                    field.rotation[row][column] = get_f32(in + (row * 3 + column) * 4);
            }
            (*this)(at + 36, field.origin);
            field.changed = in[60];
        } else if constexpr (std::is_same_v<T, dvVector>) {
            // Reading starts at byte 4, since the first word carries nothing to restore.
            field.x = get_f32(in + 4);
            field.y = get_f32(in + 8);
            field.z = get_f32(in + 12);
            field.w = get_f32(in + 16);
        } else {
            static_assert(std::is_integral_v<T> && sizeof(T) <= 4);
            // The cast to the field's type brings the sign back: FF FF reads as 65535 and becomes
            // -1 in an int16_t.
            field = static_cast<T>(get_word(in, sizeof(T)));
        }
    }

private:
    const uint8_t* image_;
    const slot_pointer_rule& rule_;
};

// Passes on only the fields that end inside the first `size` bytes of the image.
class prefix_reader
{
public:
    prefix_reader(const uint8_t* image, size_t size) : reader_(image, default_slot_pointer_rule()), size_(size) {}

    template <class T>
    void operator()(size_t at, T& field)
    {
        // A field that is cut off is skipped whole and keeps the value it had. With a 60-byte
        // prefix, model_group ends at 54 and is read, while orient would end at 115 and is not.
        if (at + stored_width<T>() <= size_)
            reader_(at, field);
    }

private:
    image_reader reader_;
    size_t size_;
};

// Looks only at types and offsets, never at values, and keeps the offset of the first field out of
// place.
class layout_checker
{
public:
    template <class T>
    void operator()(size_t at, const T&)
    {
        if (at != next_ && error_ < 0)
            error_ = static_cast<long>(at);
        // The expected position restarts from the field just seen, so one wrong offset does not
        // upset the check of the fields after it.
        next_ = at + stored_width<T>();
    }

    long finish() const
    {
        if (error_ >= 0)
            return error_;
        // When the fields join up but the total is wrong, the end that was reached is returned; -1
        // means the layout fits.
        return next_ == craft_slot_image_size ? -1 : static_cast<long>(next_);
    }

private:
    size_t next_ = 0;
    long error_ = -1;
};

}  // namespace

uint32_t slot_pointer_rule::store(size_t offset, const void* pointer) const
{
    (void)offset;
    // Only whether the pointer was set goes into the image, as 1 or 0, so no address is written
    // out.
    return pointer != nullptr ? 1 : 0;
}

void* slot_pointer_rule::load(size_t offset, uint32_t stored) const
{
    (void)offset;
    (void)stored;
    // A 1 cannot be turned back into an object, so with this rule every stored pointer loads as
    // null. A rule that restores links has to override both functions with matching codes.
    return nullptr;
}

const slot_pointer_rule& default_slot_pointer_rule()
{
    // The static object lives until the program ends, so visitors may hold a reference to it.
    static const slot_pointer_rule rule;
    return rule;
}

void craft_slot_encode(const craft_slot& slot, std::span<uint8_t, craft_slot_image_size> image,
                       const slot_pointer_rule& rule)
{
    // The image need not be cleared first: as long as the layout check gives -1, the fields cover
    // it without gaps.
    image_writer writer(image.data(), rule);
    slot_fields(writer, slot);
}

void craft_slot_decode(craft_slot& slot, std::span<const uint8_t, craft_slot_image_size> image,
                       const slot_pointer_rule& rule)
{
    craft_control& control = slot;
    // Saved before the pass, because the reader overwrites mtd_states with whatever the rule
    // loads. The slot must go on using the lock records it already has.
    lock_record* const own_states = control.mtd_states;
    image_reader reader(image.data(), rule);
    slot_fields(reader, slot);
    control.mtd_states = own_states;
    // The mounts came from the image.
    slot.mount_groups = 0;
}

// Only the dynamic part is read, so bytes from offset 4053 on are ignored. Pointer fields inside
// the prefix become null under the default rule; fields beyond it keep their values.
void dynamic_image_decode_prefix(dynamic& object, std::span<const uint8_t> prefix)
{
    prefix_reader reader(prefix.data(), prefix.size());
    dynamic_fields(reader, object);
    // The field list does not contain mount_groups, so the pass would leave its old value
    // standing.
    object.mount_groups = 0;
}

long craft_slot_image_layout_error()
{
    // The sample only supplies the field types. It is walked through the same list as encoding and
    // decoding, so the check covers what they really use.
    const craft_slot sample;
    layout_checker checker;
    slot_fields(checker, sample);
    return checker.finish();
}
