#include "shell/frame_loop.h"

dynamic* player_craft = nullptr;

// TODO(stand-in): no frame loop yet; a game ends at once as if the player quit.
int run_game_frames()
{
    return frames_quit;
}
