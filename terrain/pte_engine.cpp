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

namespace {

// Set from the reading of the definition files to their release: start-up reads them to stop
// early on a broken data copy, and the engine's start later takes them as they are.
bool definitions_read = false;

}  // namespace

void pte2LoadDefinitions()
{
    if (definitions_read)
        return;
    // Planets name scenes, which name objects: the files are read in that order backwards.
    pte2LoadObjects();
    pte2LoadScenes();
    pte2LoadTypes();
    pte2LoadCraterMaps();
    definitions_read = true;
}

void pte2FreeDefinitions()
{
    pte2FreePlanets();
    pte2FreeTypes();
    weather_table.clear();
    weather_count = 0;
    pte2FreeObjects();
    pte2FreeTreeList();
    pte_free_flock_list();
    pte2FreeScenes();
    definitions_read = false;
}

void pte2Init()
{
    pte2LoadDefinitions();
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
    pte2FreeDefinitions();
}
