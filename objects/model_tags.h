// Model tags in the object's frame: counting them over a model tree and collecting them into the
// per-type tables of the object-type record.
#pragma once

#include <cstdint>

#include "core/vec3d.h"
#include "model/model_tag.h"

struct dynamic;
struct tag_vector;
class dvModel;
class dvMatrix;
class dvVector;

// The model point transformed by the matrix, as an object-frame point: (x, y, z) -> (z, -x, y).
void model_tag_point(vec3d& out, const dvVector& point, const dvMatrix& matrix);

// The node's mesh name; "" without a mesh.
const char* model_node_name(const dvModel& node);

// The node's placement relative to its parent: its run-time local matrix, then the matrix it
// was read with.
dvMatrix model_node_placement(const dvModel& node);

// Adds the number of tags of the kind in the node and all its descendants; a null node adds none.
void model_count_tags(int kind, int& counter, const dvModel* node);

// Writes the node's tags of the kind, in list order, then its children's (each child with its
// placement combined with `matrix`), at the cursor and moves it on; nothing is written at or
// past `end`. Turret and gun tags start 0.002 along their direction; a tag without length is
// reported in the debug log with the object's type name.
void model_collect_tags(int kind, tag_vector*& cursor, const tag_vector* end, const dvModel* node,
                        const dvMatrix& matrix, const dynamic* object);

// The n-th tag (0-based) of the kind in the node's own list, or null; a null node has none.
const ModelTag* model_nth_tag(const dvModel* node, int kind, int n);

// The first tag of the kind in the node's own list (its children are not searched), through the
// matrix into the object's frame; false when the node is null or has none.
bool model_find_tag(const dvModel* node, vec3d& start, vec3d& end, int kind, const dvMatrix& matrix);

// The node or one of its descendants is a weapon of the kind: named "missile" with a tube tag for
// TAG_MISSILE, named "gun" with a tag of the kind for TAG_TURRET and TAG_GUN.
bool model_node_has_weapon_tag(const dvModel* node, int kind);

// The type's table of a tag kind, counted and collected from the object's model on first use:
// while `count` is negative, or positive without a table. Later calls leave both as they are.
void objdef_tags_on_first_use(int kind, int16_t& count, tag_vector*& table, const dynamic& object);

// The model tree of the object's group, or null.
const dvModel* object_model_root(const dynamic& object);
