// Counts heap allocations through the sanitizer runtime's malloc hooks, for benchmarks that must
// not allocate. In a build without the sanitizer nothing is counted and
// watching_allocations() is false.
#pragma once

namespace test_support {

// True when allocations are being counted (installs the hook on first use).
bool watching_allocations();

// Allocations counted so far.
long allocations_so_far();
// Those made by the calling thread (a library's own threads may allocate meanwhile).
long allocations_on_this_thread();

}  // namespace test_support
