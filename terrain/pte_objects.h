// The objects of "pteObjects.ini" and the scenes of "pteScene.ini" that the planets place.
#pragma once

#include <cstdint>
#include <vector>

// One "[object]" block.
struct pte_object_def {
    char name[32];  // also the base name of its model file
    int32_t id;
    uint8_t type;
    uint8_t class_;
    int32_t size;
    float extents[4];
    pte_object_def* next;
};

// One "texture" line of a scene: a ground set stamped on a cell near the placement.
struct pte_ground_mark {
    uint8_t offset_u;
    uint8_t offset_v;
    uint8_t ground;
    uint8_t flatten;  // 1: the cell is flattened to the mark's height
};

// One "object" line of a scene.
struct pte_scene_object {
    float offset_u;
    float offset_height;
    float offset_v;
    float rot_x;
    float rot_y;
    float rot_z;
    int32_t material;  // ground set stamped on the object's cell, 0 for none
    int32_t flatten;   // 1: the object's cell is raised to the zero level
    int32_t index;
    int32_t last_listed;
    pte_object_def* def;
    pte_scene_object* next;
};

// One "[scene]" block.
struct pte_scene_def {
    int32_t id;
    int32_t placement_count;
    int32_t flags;  // 1: the objects keep their heights below the zero level
    char name[32];
    char display_name[32];
    float start[6];
    double extent_min_u;
    double extent_min_v;
    double extent_max_u;
    double extent_max_v;
    std::vector<pte_ground_mark> ground_marks;
    pte_scene_object* objects;
    pte_scene_object* objects_last;
    pte_scene_def* next;
};

extern pte_object_def* object_defs;
extern pte_scene_def* scene_defs;
extern int scene_count;

// Read "pteObjects.ini" and "pteScene.ini" afresh.
void pte2LoadObjects();
void pte2LoadScenes();

// The first definition of that exact name, else the first definition; null for an empty list.
pte_object_def* pte2FindObjectDef(const char* name);
// The first scene of that exact name; null when none.
pte_scene_def* pte2FindScene(const char* name);

// Appends a scene of that name with the default extents (-400..400) and no objects.
pte_scene_def* pte2NewScene(const char* name);
// Appends an object to the scene and returns its index in the scene.
int pte2SceneAddObject(pte_scene_def& scene, const char* name, float offset_u, float offset_height, float offset_v,
    float rot_x, float rot_y, float rot_z, int flatten, int material);
int pte2SceneObjectCount(const pte_scene_def& scene);
// The n-th object of the scene, null past the end.
pte_scene_object* pte2SceneObjectAt(const pte_scene_def& scene, int n);

void pte2FreeObjects();
void pte2FreeScenes();
