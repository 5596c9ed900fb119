// The fragment types a wreck throws, found by class name ("FRAG01" to "FRAG16") on the first
// blast.
#pragma once

inline constexpr int frag_type_count = 16;

extern int frag_types[frag_type_count];
// Cleared to look the types up again (a new class registry).
extern bool frag_types_ready;
