/*
 * Turns the tags of a model tree into start and end points in the object's frame. The per-type
 * table is made in two passes: one counts the tags of a kind, the next walks the same tree,
 * multiplying placements on the way down, and writes them into an array of that size. Other
 * helpers look up a tag in one node or search the tree for weapon nodes.
 */
#include "objects/model_tags.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "world/object_groups.h"

namespace {

const char* type_name_of(const dynamic* object)
{
    // Serves the log message, so a missing object, type file or name gives a placeholder instead
    // of null.
    const object_type_file* const file = object != nullptr ? object_type_file_at(object->objdef_index) : nullptr;
    return file != nullptr && file->display_name != nullptr ? file->display_name : "<unkown object>";
}

// The name that marks a weapon node of the kind; null for kinds no weapon node carries.
const char* weapon_node_name_for(int kind)
{
    if (kind == TAG_MISSILE)
        return "missile";
    if (kind == TAG_TURRET || kind == TAG_GUN)
        return "gun";
    return nullptr;
}

}  // namespace

void model_tag_point(vec3d& out, const dvVector& point, const dvMatrix& matrix)
{
    const dvVector t = matrix.transform(point);
    // The axes are permuted after the transform: a transformed (1, 2, 3) becomes (3, -1, 2).
    vec3d_set(out, t.z, -t.x, t.y);
}

const char* model_node_name(const dvModel& node)
{
    const char* const name = node.getMeshName();
    return name != nullptr ? name : "";
}

dvMatrix model_node_placement(const dvModel& node)
{
    return node.nodeMatrix * node.localMatrix;
}

void model_count_tags(int kind, int& counter, const dvModel* node)
{
    if (node == nullptr)
        return;
    for (const ModelTag* tag = node->tags; tag != nullptr; tag = tag->next) {
        if (tag->kind == kind)
            ++counter;
    }
    // Children are visited depth first, and model_collect_tags must reach the same nodes for the
    // count to fit its table.
    for (int i = 0; i < node->getChildCount(); ++i)
        model_count_tags(kind, counter, node->getChild(i));
}

void model_collect_tags(int kind, tag_vector*& cursor, const tag_vector* end, const dvModel* node,
                        const dvMatrix& matrix, const dynamic* object)
{
    if (node == nullptr)
        return;
    // The cursor is shared by reference through the recursion, so the entries of the whole tree
    // lie one behind another, a parent's before its children's.
    for (const ModelTag* tag = node->tags; tag != nullptr && cursor < end; tag = tag->next) {
        if (tag->kind != kind)
            continue;
        model_tag_point(cursor->start, tag->points[0], matrix);
        model_tag_point(cursor->end, tag->points[1], matrix);
        if (kind == TAG_TURRET || kind == TAG_GUN) {
            vec3d along;
            vec3d_sub(along, cursor->end, cursor->start);
            // A tag without length is reported but still stored, so the numbering of the later
            // tags does not shift.
            if (along.x == 0.0 && along.y == 0.0 && along.z == 0.0 && debug_log != nullptr)
                std::fprintf(debug_log, "Zero Length Tag Vector in %s\n", type_name_of(object));
            // Off the surface a little, so that a round does not start inside its own hull.
            vec3d_normalize(along, along);
            // The end stays where it is: a tag from x = 1 to x = 5 is stored with its start at
            // 1.002.
            vec3d_scale(along, along, 0.002f);
            vec3d_add_assign(cursor->start, along);
        }
        ++cursor;
    }
    for (int i = 0; i < node->getChildCount() && cursor < end; ++i) {
        const dvModel* const child = node->getChild(i);
        model_collect_tags(kind, cursor, end, child, matrix * model_node_placement(*child), object);
    }
}

const ModelTag* model_nth_tag(const dvModel* node, int kind, int n)
{
    if (node == nullptr)
        return nullptr;
    for (const ModelTag* tag = node->tags; tag != nullptr; tag = tag->next) {
        // n drops only on a tag of the right kind. For n = 1 the first match lowers it to 0 and
        // the second is returned.
        if (tag->kind == kind && n-- == 0)
            return tag;
    }
    return nullptr;
}

bool model_find_tag(const dvModel* node, vec3d& start, vec3d& end, int kind, const dvMatrix& matrix)
{
    const ModelTag* const tag = model_nth_tag(node, kind, 0);
    if (tag == nullptr)
        return false;
    model_tag_point(start, tag->points[0], matrix);
    model_tag_point(end, tag->points[1], matrix);
    return true;
}

bool model_node_has_weapon_tag(const dvModel* node, int kind)
{
    if (node == nullptr)
        return false;
    const char* const marker = weapon_node_name_for(kind);
    // The name needs only to contain the marker, in lower case, and the tag must be on that same
    // node; a tag on a child does not count for its parent.
    if (marker != nullptr && std::strstr(model_node_name(*node), marker) != nullptr && model_nth_tag(node, kind, 0) != nullptr)
        return true;
    for (int i = 0; i < node->getChildCount(); ++i) {
        if (model_node_has_weapon_tag(node->getChild(i), kind))
            return true;
    }
    return false;
}

const dvModel* object_model_root(const dynamic& object)
{
    return object.model_group != nullptr ? object.model_group->model : nullptr;
}

void objdef_tags_on_first_use(int kind, int16_t& count, tag_vector*& table, const dynamic& object)
{
    // A count of 0 means that the type was examined and has no such tags, so the tree is not
    // walked again for it.
    if (count == 0 || (count > 0 && table != nullptr))
        return;
    delete[] table;
    table = nullptr;
    const dvModel* const root = object_model_root(object);
    int counted = 0;
    model_count_tags(kind, counted, root);
    // The count is stored in 16 bits; a table never holds more entries than the count says.
    if (counted > INT16_MAX)
        counted = INT16_MAX;
    // Stored before the early return, so that 0 settles the question for later calls. An object
    // without a model also counts 0.
    count = static_cast<int16_t>(counted);
    if (counted == 0)
        return;
    table = new (std::nothrow) tag_vector[static_cast<size_t>(counted)];
    if (table == nullptr)
        alloc_failed(".\\dyn_gen", __LINE__);
    tag_vector* cursor = table;
    // A positive count proves that root is not null. The walk starts with the root's own
    // placement, and the end pointer stops it at the table's size if the count was cut to 16 bits.
    model_collect_tags(kind, cursor, table + counted, root, model_node_placement(*root), &object);
}
