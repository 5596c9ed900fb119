/*
 * Parses the object and scene definitions into two linked lists and answers lookups over them.
 * Each loader empties its list, then hands the lines of each block to a line reader, which takes
 * its words from the shared pte_tokens; the "name" line creates the record that later lines fill.
 * Scene objects keep pointers into the object list, resolved as their line is read, so objects
 * have to be loaded before scenes, and reloading the objects calls for reloading the scenes after
 * them.
 */
#include "terrain/pte_objects.h"

#include <cstring>
#include <utility>

#include "terrain/pte_tokenizer.h"

pte_object_def* object_defs = nullptr;
pte_scene_def* scene_defs = nullptr;
int scene_count = 0;

namespace {

constexpr float objects_default_extent = 40.0f;
constexpr double scenes_default_extent = 400.0;

// Walks the addresses of the links, so an empty list needs no case of its own. The record must
// come with a null next. File order is kept, which decides the fallback of pte2FindObjectDef and
// which of two equal names is found.
template <typename Record>
void objects_append(Record*& list, Record* record)
{
    Record** link = &list;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = record;
}

// Keys of a block before the line that creates its record have nothing to fill.
bool objects_record_open(const pte_text_stream& stream, const void* record)
{
    if (record != nullptr)
        return true;
    pte_log_refusal(stream, (std::string("a \"") + pte_tokens[0] + "\" line before the block's name is refused").c_str());
    return false;
}

void objects_read_object_line(const pte_text_stream& stream, pte_object_def*& def)
{
    const char* const key = pte_tokens[0];
    if (std::strcmp(key, "name") == 0) {
        if (!pte_has_tokens(stream, 2))
            return;
        // def belongs to the caller's block loop: a second "name" line in a block starts another
        // object, and later keys fill that one.
        def = new pte_object_def{};
        pte_copy_name(stream, def->name, pte_tokens[1]);
        def->id = 1;
        def->extents[0] = def->extents[1] = -objects_default_extent;
        def->extents[2] = def->extents[3] = objects_default_extent;
        objects_append(object_defs, def);
        return;
    }
    const bool known = std::strcmp(key, "id") == 0 || std::strcmp(key, "class") == 0 ||
                       std::strcmp(key, "type") == 0 || std::strcmp(key, "size") == 0 ||
                       std::strcmp(key, "extents") == 0;
    // An unknown key is dropped without a log line, since it is tested before objects_record_open.
    if (!known || !objects_record_open(stream, def))
        return;
    if (std::strcmp(key, "extents") == 0) {
        if (pte_has_tokens(stream, 5)) {
            for (int k = 0; k < 4; ++k)
                def->extents[k] = pte_token_float(k + 1);
        }
        return;
    }
    if (!pte_has_tokens(stream, 2))
        return;
    // The last else stands for "size"; a key added to known needs its own branch, or its value
    // lands there.
    if (std::strcmp(key, "id") == 0)
        def->id = pte_token_int(1);
    else if (std::strcmp(key, "class") == 0)
        def->class_ = pte_token_byte(1);
    else if (std::strcmp(key, "type") == 0)
        def->type = pte_token_byte(1);
    else
        def->size = pte_token_int(1);
}

// " word word ...": each word after the key with a blank before it.
void objects_read_display_name(const pte_text_stream& stream, pte_scene_def& scene)
{
    // "dname Red Rock" is stored as " Red Rock", with the leading blank.
    std::string words;
    for (int k = 1; k < pte_token_count; ++k)
        words += std::string(" ") + pte_tokens[k];
    pte_copy_name(stream, scene.display_name, words.c_str());
}

void objects_read_scene_object(const pte_text_stream& stream, pte_scene_def& scene)
{
    if (!pte_has_tokens(stream, 8))
        return;
    // The key, the name and six numbers are the eight required tokens. The ninth is flatten and
    // the tenth material, so a material needs a flatten value before it.
    const int flatten = pte_token_count >= 9 ? pte_token_int(8) : 0;
    const int material = pte_token_count >= 10 ? pte_token_int(9) : 0;
    pte2SceneAddObject(scene, pte_tokens[1], pte_token_float(2), pte_token_float(3), pte_token_float(4),
        pte_token_float(5), pte_token_float(6), pte_token_float(7), flatten, material);
}

void objects_read_scene_line(const pte_text_stream& stream, pte_scene_def*& scene, int block)
{
    const char* const key = pte_tokens[0];
    if (std::strcmp(key, "name") == 0) {
        if (!pte_has_tokens(stream, 2))
            return;
        char name[32];
        pte_copy_name(stream, name, pte_tokens[1]);
        scene = pte2NewScene(name);
        // The block's position in the file, from 0, is the default id; a later "id" line in the
        // block replaces it.
        scene->id = block;
        return;
    }
    const bool known = std::strcmp(key, "dname") == 0 || std::strcmp(key, "id") == 0 ||
                       std::strcmp(key, "flags") == 0 || std::strcmp(key, "start") == 0 ||
                       std::strcmp(key, "extents") == 0 || std::strcmp(key, "object") == 0 ||
                       std::strcmp(key, "texture") == 0;
    if (!known || !objects_record_open(stream, scene))
        return;
    if (std::strcmp(key, "dname") == 0) {
        objects_read_display_name(stream, *scene);
    } else if (std::strcmp(key, "object") == 0) {
        objects_read_scene_object(stream, *scene);
    } else if (std::strcmp(key, "start") == 0) {
        if (pte_has_tokens(stream, 7)) {
            for (int k = 0; k < 6; ++k)
                scene->start[k] = pte_token_float(k + 1);
        }
    } else if (std::strcmp(key, "extents") == 0) {
        if (pte_has_tokens(stream, 5)) {
            scene->extent_min_u = pte_token_float(1);
            scene->extent_min_v = pte_token_float(2);
            scene->extent_max_u = pte_token_float(3);
            scene->extent_max_v = pte_token_float(4);
        }
    } else if (std::strcmp(key, "texture") == 0) {
        // Only the exact value 1 sets flatten; a 2 is stored as 0.
        if (pte_has_tokens(stream, 5))
            scene->ground_marks.push_back({pte_token_byte(1), pte_token_byte(2), pte_token_byte(3),
                static_cast<uint8_t>(pte_token_int(4) == 1 ? 1 : 0)});
    } else if (pte_has_tokens(stream, 2)) {
        (std::strcmp(key, "id") == 0 ? scene->id : scene->flags) = pte_token_int(1);
    }
}

}  // namespace

void pte2LoadObjects()
{
    pte2FreeObjects();
    pte_text_stream stream = pte_open_definition_file("pteObjects.ini");
    while (pte2SkipTo("[object]", stream) == 1) {
        // Starting each block with null keeps the keys of a nameless block out of the object read
        // before it.
        pte_object_def* def = nullptr;
        while (pte_section_line(stream, "[endobject]"))
            objects_read_object_line(stream, def);
    }
}

void pte2LoadScenes()
{
    pte2FreeScenes();
    pte_text_stream stream = pte_open_definition_file("pteScene.ini");
    int block = 0;
    for (; pte2SkipTo("[scene]", stream) == 1; ++block) {
        pte_scene_def* scene = nullptr;
        while (pte_section_line(stream, "[endscene]"))
            objects_read_scene_line(stream, scene, block);
    }
    scene_count = block;
}

pte_object_def* pte2FindObjectDef(const char* name)
{
    for (pte_object_def* def = object_defs; def != nullptr; def = def->next) {
        if (std::strcmp(def->name, name) == 0)
            return def;
    }
    // A scene that names an unknown object gets the first definition, so its def is null only when
    // the object list was empty.
    return object_defs;
}

pte_scene_def* pte2FindScene(const char* name)
{
    for (pte_scene_def* scene = scene_defs; scene != nullptr; scene = scene->next) {
        if (std::strcmp(scene->name, name) == 0)
            return scene;
    }
    return nullptr;
}

pte_scene_def* pte2NewScene(const char* name)
{
    auto* const scene = new pte_scene_def{};
    // Copies at most 31 characters; the value-initialised record already holds the terminating
    // zero in its last byte.
    std::strncpy(scene->name, name, sizeof scene->name - 1);
    scene->extent_min_u = scene->extent_min_v = -scenes_default_extent;
    scene->extent_max_u = scene->extent_max_v = scenes_default_extent;
    objects_append(scene_defs, scene);
    return scene;
}

int pte2SceneAddObject(pte_scene_def& scene, const char* name, float offset_u, float offset_height, float offset_v,
    float rot_x, float rot_y, float rot_z, int flatten, int material)
{
    auto* const object = new pte_scene_object{};
    object->offset_u = offset_u;
    object->offset_height = offset_height;
    object->offset_v = offset_v;
    object->rot_x = rot_x;
    object->rot_y = rot_y;
    object->rot_z = rot_z;
    object->material = material;
    object->flatten = flatten;
    // objects_last is still the previous object here, so the indices run 0, 1, 2.
    // pte2SceneObjectCount relies on this: it returns the last index plus 1 without walking the
    // list.
    object->index = scene.objects_last != nullptr ? scene.objects_last->index + 1 : 0;
    object->def = pte2FindObjectDef(name);
    if (scene.objects_last != nullptr)
        scene.objects_last->next = object;
    else
        scene.objects = object;
    scene.objects_last = object;
    return object->index;
}

int pte2SceneObjectCount(const pte_scene_def& scene)
{
    return scene.objects_last != nullptr ? scene.objects_last->index + 1 : 0;
}

pte_scene_object* pte2SceneObjectAt(const pte_scene_def& scene, int n)
{
    pte_scene_object* object = scene.objects;
    for (; object != nullptr && n > 0; --n)
        object = object->next;
    // A negative n skips the loop with object still at the first entry, so this test is what
    // yields null. With three objects, n = 2 follows two links and n = 3 ends on null.
    return n >= 0 ? object : nullptr;
}

void pte2FreeObjects()
{
    while (object_defs != nullptr)
        delete std::exchange(object_defs, object_defs->next);
}

void pte2FreeScenes()
{
    while (scene_defs != nullptr) {
        pte_scene_def* const scene = std::exchange(scene_defs, scene_defs->next);
        // The scene owns its objects but not the definitions they point to. def is not followed
        // here, so pte2FreeDefinitions can free the object definitions first.
        while (scene->objects != nullptr)
            delete std::exchange(scene->objects, scene->objects->next);
        delete scene;
    }
    scene_count = 0;
}
