#pragma once
// The math channels a run file computes from its runs' general information (the wheel
// circumference and the gear teeth of each run record), computed again when that information
// changes: after a General information OK, and when a file without run records takes it from
// the test database at its load.

class CDRK;

// Recomputes the file's shaft-speed and acceleration channels (predefined kinds 1 and 4) from its
// run records as they are now. A speed channel among them rebuilds the distance table, and the
// runs compute their figures again.
void RecomputeRunInfoChannels(CDRK* file);
