// Instance files (".3dg"): text files that place several models, each named by its model file
// with a rotation and a position.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "core/dv_math.h"
#include "core/vec3d.h"

class dvModel;

// A model instance of an instance file: the model's file name (null when that file does not
// exist) and the object frame it gives, whose origin is also the object's position.
struct placed_instance {
    const char* name = nullptr;
    frame3d frame{};
};

// One record: "{ model[:extra] rx ry rz px py pz }".
struct instance_record {
    std::string name;   // the model file name: the token up to its first ':'
    std::string extra;  // the token after its first ':'; kept, not used
    dvVector rotation;  // degrees about x, y, z
    dvVector position;
};

// Reads the next record, passing over any text before its '{'; false when the text ends before
// the record does. A model token over 255 characters is read whole and leaves the name empty.
bool read_instance_record(std::istream& in, instance_record& record);

// The placed trees of the file, one slot per record in file order; a slot is null when its model
// file does not exist. Null with count 0 when the instance file does not exist (reported). The
// caller owns the array (array delete) and the trees.
dvModel** load_instance_file(const char* fileName, int& count);
// The model file names of the records, in file order; null with count 0 when the file does not
// exist (reported). The caller owns the array (array delete).
std::string* load_instance_names(const char* fileName, int& count);

// The instances of the file, one per record in file order, each placed by its model tree's object
// frame; empty when the file does not exist (reported) or holds no records.
std::vector<placed_instance> read_instance_file(const char* file_name);

// The frame of an object placed by the model node: its local placement, the translation turned by
// the node matrix, in world axes and half a turn about z.
void model_to_object_frame(const dvModel& model, frame3d& object_frame);
