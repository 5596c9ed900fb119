// The object record in file order, walked by the writer and the reader alike: a visitor gets the
// plain fields through u8/u16/i32/f32/vec/ref/region_ref/string and the rows that carry counts,
// lists or load-time rules through a call of their own.
#pragma once

// The object header: model group, type, status, pose, side and the two base words.
template <class V, class D>
void saved_object_header_rows(V& v, D& d)
{
    // The writer stores the group as its model file name and not as a pointer, so the row still
    // means something in another run.
    v.group(d);
    v.type(d);
    v.u8(d.status);
    v.u8(d.hit_points);
    v.frame(d.orient);
    v.placement(d);
    v.u8(d.race);
    v.u8(d.side);
    v.u8(d.disabled);
    v.i32(d.reserved_a);
    v.i32(d.reserved_b);
}

// The calls below are the layout itself: the writer hands over bare values in this order, with
// nothing to tell one row from the next. Adding, dropping, moving or resizing a row shifts
// everything after it, and files saved before the change no longer line up. V is any type with the
// member functions called here, so a new kind of row needs a function in each visitor.
template <class V, class D>
void saved_object_rows(V& v, D& d)
{
    v.i32(d.place_word_a);
    v.i32(d.place_word_b);
    // The writer stores the position in class_table, or -1 without a class, since the pointer
    // itself is good for one run only.
    v.class_index(d);
    v.u16(d.slot);
    v.u16(d.crew_index);
    v.u8(d.order);
    v.u8(d.ai_state);
    v.u8(d.move_mode);
    v.u8(d.jink_count);
    v.i32(d.jink_timer);
    v.i32(d.capture_timer);
    v.i32(d.abandon_ms);
    // Has to stay in front of v.cargo: the writer's cargo call stores no count of its own and
    // loops on this field.
    v.u8(d.n_cargo);
    v.ref(d.target);
    v.ref(d.leader);
    v.ref(d.order_target);
    v.ref(d.escort_target);
    v.contacts(d);
    v.ref(d.launcher);
    v.ref(d.orbit_body);
    v.ref(d.goal_object);
    v.ref(d.watch_target);
    v.ref(d.support);
    v.owner_ref(d);
    v.vec(d.steer_point);
    v.i32(d.avoid_timer);
    v.i32(d.align_timer);
    // The writer puts four zero bytes here, which hold the place so that the rows behind them keep
    // their offset.
    v.reserved(4);
    v.attached(d);
    v.ref(d.towing);
    v.ref(d.towed_by);
    v.ref(d.tow_goal);
    v.order_params(d);
    v.u16(d.waypoint);
    v.u16(d.reserved_k);
    v.i32(d.think_ms);
    v.i32(d.think_period);
    v.i32(d.dormant_ms);
    v.i32(d.damage_skin);
    v.f32(d.goal_range);
    v.f32(d.hold_altitude);
    v.f32(d.clearance);
    v.f32(d.pitch_rate);
    v.f32(d.roll_rate);
    v.f32(d.yaw_rate);
    // Never carried over: the contact slot is found again after a load.
    v.i32_as(d.contact_slot, -1);
    v.vec(d.base_vec_a);
    v.vec(d.base_vec_b);
    v.i32(d.orbit_radius);
    v.vec(d.vel);
    v.i32(d.spin_phase[0]);
    v.i32(d.spin_phase[1]);
    v.i32(d.spin_phase[2]);
    v.u16(d.orbit_tilt[0]);
    v.u16(d.orbit_tilt[1]);
    v.vec(d.spin_axis);
    v.i32(d.spin_rate);
    // The writer stores objdef_index a second time here, the header having stored it first through
    // v.type.
    v.type_again(d);
    v.f32(d.speed);
    v.f32(d.speed_set);
    v.i32(d.life_ms);
    v.i32(d.grace_ms);
    v.strength(d);
    v.fighter_bays(d);
    // Tube and turret entries go out with no count in front. Their number is worked out from the
    // object, so whatever it depends on has to be in place before these rows.
    v.tubes(d);
    v.missiles(d);
    v.turrets(d);
    v.cargo(d);
    v.relations(d);
    v.u16(d.energy);
    v.u8(d.comm_flag);
    v.string(d.pilot_name);
    v.string(d.label_name);
    v.string(d.name_c);
    v.string(d.name_d);
    v.string(d.model_name);
    v.script(d);
    v.u16(d.script_id);
    v.u16(d.script_id2);
    v.u16(d.group_key);
    v.u16(d.integrity);
    v.u16(d.integrity_low);
    v.u16(d.attack_reported);
    v.vec(d.goal);
    v.vec(d.goal_spot);
    v.i32(d.goal_spot_index);
    v.anomaly(d);
    v.vec(d.wander_point);
    v.vec(d.entry_point);
    v.u16(d.land_reach_id);
    v.region_ref(d.home_region);
    v.region_ref(d.birth_region);
    v.i32(d.ident);
    v.i32(d.cloak);
    v.i32(d.cloak_flicker_ms);
    v.i32(d.cloak_report_ms);
    v.i32(d.ground_timer);
    v.i32(d.listing_timer);
    v.i32(d.sink_timer);
    v.i32(d.hold_ms);
    v.i32(d.stranded_ms);
    v.f32(d.fp_float);
    v.u8(d.activity);
    v.u8(d.on_ground);
    v.u16(d.route_state);
    v.u8(d.route_flag);
    v.known_regions(d);
    v.order_list(d);
    // Both routes share one call and one entry format. The message belongs to the checking of a
    // count, so the writer ignores it.
    v.route_list(d.waypoints, d.n_waypoints, d.waypoint_index, "Save file Corrupt, invalid PP count");
    v.route_list(d.evade, d.n_evade, d.evade_index, "Save file Corrupt, invalid PA count");
    v.i32(d.sweep_timer);
    v.u8(d.derelict);
    v.u8(d.halted);
    v.u8(d.hold_fire);
    v.u8(d.script_flag_c);
    v.u8(d.cloak_detector);
    v.u8(d.invulnerable);
    v.u8(d.stealth);
    v.u8(d.fixed_site);
    v.u8(d.level_a);
    v.u8(d.level_b);
    v.u8(d.health);
    v.u8(d.level_c);
    v.u8(d.ai_flags);
    v.u8(d.n_pods);
    v.f32(d.map_offset);
    v.u16(d.nav_region);
    v.ref(d.dock_target);
    v.i32(d.docked_stay_ms);
    v.vec(d.sweep_from);
    v.vec(d.prev_pos);
    v.f32(d.walk_speed);
    v.i32(d.script_fire_word);
    v.craft_record(d);
    // For a person the writer calls back from here into the two person row functions below.
    v.parts(d);
    v.i32(d.transport_delay);
    v.i32(d.prone_ms);
    v.reserved(24);
}

// The person part's fields around its equipment record.
template <class V, class D>
void saved_person_rows_before(V& v, D& d)
{
    v.u8(d.fp_flying);
    v.u8(d.fp_byte_g);
}

// Kept apart from the first two rows because the writer puts the item record between the halves,
// and only when the person has items. Without items the halves follow each other directly.
template <class V, class D>
void saved_person_rows_after(V& v, D& d)
{
    v.u8(d.fp_byte_a);
    v.u8(d.fp_byte_b);
    v.i32(d.fp_word_a);
    v.u8(d.fp_byte_c);
    v.u8(d.fp_byte_d);
    v.u8(d.fp_byte_e);
    v.i32(d.fp_saved_stance);
    v.i32(d.fp_saved_gait);
    v.i32(d.air_ms);
    v.i32(d.fp_stamina);
    v.i32(d.fp_word_d);
    v.i32(d.fp_busy);
    v.i32(d.fp_word_f);
    v.u16(d.reserved_m);
    v.reserved(30);
}
