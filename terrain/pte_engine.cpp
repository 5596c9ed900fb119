// Engine start-up and shutdown, in the order the engine's parts depend on each other.
#include "terrain/clouds.h"
#include "terrain/far_terrain.h"
#include "terrain/fine_grid.h"
#include "terrain/flocks.h"
#include "terrain/gas_layers.h"
#include "terrain/grass.h"
#include "terrain/patch_buffers.h"
#include "terrain/pte_craters.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_vegetation_lists.h"
#include "terrain/trees.h"
#include "terrain/water.h"

void pte2Init()
{
    // Planets name scenes, which name objects: the files are read in that order backwards.
    pte2LoadObjects();
    pte2LoadScenes();
    pte2LoadTypes();
    pte2LoadCraterMaps();
    pte2AllocWindowBuffers(terrain);
    pte2InitCoastalHeights();
    pte2CreatePatchBuffers();
    pte2InitGrass();
    pte2InitTrees();
    pte2InitFlocks();
    water_init();
    cloud_layer_init();
    terrain.neighbours_ready = 1;
    pte2LoadGasMap();
}

void pte2Shutdown()
{
    pte2ReleasePlanet(terrain);
    pte2FreeWindowBuffers(terrain);
    pte2ReleasePatchBuffers();
    pte2FarGridRelease();
    pte2PlanetUnload();
    pte2ReleaseGrass();
    pte2ShutdownTrees();
    pte2ShutdownFlocks();
    // Before the renderer goes, not at program end as the water's and clouds' own objects would.
    water_release();
    cloud_layer_release();
    pte2FreePlanets();
    pte2FreeTypes();
    weather_table.clear();
    weather_count = 0;
    pte2FreeObjects();
    pte2FreeTreeList();
    pte2FreeScenes();
}
