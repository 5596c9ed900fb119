// The yes/no question of the profile screens, over whatever page is shown.
#pragma once

// Draws "prompt.bmp" centred with a no and a yes button and waits for one; 1 for yes.
int confirm_prompt();
