// The pieces the think steps of craft and of persons share.
#pragma once

struct dynamic;

// The states that only wait, and the walk cycle (one transition per step); true when the step
// ends here.
bool think_state_ends(dynamic& o);
// An order target held in a tractor beam and also the target is given up; true when a STRIKE or
// CAPTURE order turned to SAD.
bool think_drop_towed_order_target(dynamic& o);
// After the target choice: the player hears of a hostile object that newly targets the player's
// craft, and an object still without a target takes its order target.
void think_settle_target(dynamic& o, const dynamic* old_target);
// The object has something to do: a target, an order target, a dock target, or a leader other
// than its launcher.
bool think_has_task(const dynamic& o);
// On a planet surface an object without a waypoint list gets a random patrol path.
void think_ground_patrol(dynamic& o);
// The three-part defence search around the protected object and the object itself.
dynamic* think_find_threat(dynamic& o, const dynamic* protect, double protect_radius);
// The nearest enemy that targets the object, else the nearest enemy, else null.
dynamic* think_fresh_target(dynamic& o);
// Orders that cover an area.
bool think_area_order(const dynamic& o);
// Turns the order into search and destroy anywhere.
void think_order_sad(dynamic& o);
