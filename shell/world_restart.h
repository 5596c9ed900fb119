// Building and freeing the world.
#pragma once

void free_world();
