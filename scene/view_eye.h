// Where the eye sits in the camera object: the person's eye on foot, the vehicle's cockpit.
#pragma once

#include <optional>

#include "core/vec3d.h"

struct craft_control;
struct dynamic;

// The eye offset (person's axes) of a class of person holding a weapon kind; none for pairs
// without one.
std::optional<vec3d> on_foot_eye_offset(int class_id, int weapon_kind);
// Eye height above the feet in a stance when the model has no eye node.
float stance_eye_height(int stance);

// On foot: eye_position from the model's eye node (or the stance height) and the camera from the
// person's frame turned by the on-foot view.
void on_foot_eye(dynamic& person, const craft_control& control);
// In a vehicle: eye_position from the type's cockpit point (moved for the rear views) and the
// camera from the vehicle's frame, or along the naval gun in the naval view.
void vehicle_eye(dynamic& vehicle);
