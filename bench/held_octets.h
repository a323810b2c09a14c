#pragma once

// The octets a benchmark holds through the global allocator, for the
// benchmarks that measure how much memory an operation takes. A benchmark
// that uses this lists held_octets.cpp among its sources, which replaces the
// global operator new and delete of that program. Only what is taken while
// counting is on is counted, so that timed runs pay nothing for it.

#include <cstddef>

namespace marc::bench {

// Counts every block taken from now on (and its release).
void StartCounting();
void StopCounting();
// Octets held now, of the blocks counted.
std::size_t HeldOctets();
// The most held since the last ResetPeak.
std::size_t PeakOctets();
// The peak starts again from what is held now.
void ResetPeak();

}  // namespace marc::bench
