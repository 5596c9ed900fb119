// The capital ship's probes: launching them from their launchers, the sensor bonus they give the
// region they watch, their reports and their reset at restart.
#pragma once

struct dynamic;
struct region;

inline constexpr int probe_slot_count = 10;

// Launches the probe of launcher 0-9; the probe, or null when it cannot go (in hyperspace,
// without sensor power, without a probe loaded, or when none came out).
dynamic* probe_launch(int launcher);
// Refills the ten slots from the launchers; a launcher that has fired keeps its probe out.
void probes_reset();
// The ship computer reads out the status text when a probe watches the region; the first
// argument says what happened and is not needed.
void probe_report_region(int what, ::region* where);
