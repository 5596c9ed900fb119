#include "ship/screens.h"

namespace {

// Where the links point until the game loop fills them in.
int unlinked_exit_code = 0;
char unlinked_reason[1] = {};

}  // namespace

int active_screen = 0;
int return_screen = 0;

FrontEndLinks front_end_links = {&unlinked_exit_code, unlinked_reason, sizeof unlinked_reason};
