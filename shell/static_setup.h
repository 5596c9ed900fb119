// Builds the global objects that need construction before the entry function, in a fixed order,
// and has them destroyed in the reverse order at process exit.
#pragma once

void static_setup();
