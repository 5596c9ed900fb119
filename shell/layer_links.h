// Hands the lower layers the services they take from above (the window, the shutdown, device
// objects and model files of the game folders), so that none of them includes a higher folder.
#pragma once

void link_lower_layers();
