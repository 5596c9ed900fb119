// The states of the persons' tactical step, shared by its files (tactical_person.cpp,
// person_states.cpp, person_travel.cpp).
#pragma once

struct dynamic;

// The frame time of one tactical step of a person.
struct person_frame {
    int dt_ms = 0;
    float dt_s = 0.0f;
};

// The person turns toward motion_vec_b and walks toward the goal (null: toward motion_vec_b).
void person_walk(dynamic& person, dynamic* goal, const person_frame& frame);
// The person's fire control may shoot this frame, unless the player walks it or the AI's fire is
// switched off for diagnosis.
void person_may_fire(dynamic& person);
// The goal is hostile to the person: the reach distances grow by this much against it.
float person_hostile_margin(const dynamic& person, const dynamic* other);

void person_break(dynamic& person, const person_frame& frame);
void person_collide(dynamic& person, const person_frame& frame);
void person_escort(dynamic& person, const person_frame& frame);
void person_pursue(dynamic& person, const person_frame& frame);
void person_wayfollow(dynamic& person, const person_frame& frame);
void person_target_search(dynamic& person, const person_frame& frame);
void person_deploying(dynamic& person, const person_frame& frame);
