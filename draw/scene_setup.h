// Start-up and teardown of the scene drawing's own tables.
#pragma once

void init_stars();
// Deletes generated asteroids; with force set all of them.
void asteroid_fields_expire(int now_ms, int force);
