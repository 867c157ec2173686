#pragma once
// The angle of a point of the plane, as the phase of every frequency response is computed.

namespace dv {

// The angle of (x, y) in radians, in [−π, π]: within 1.5 units in the last place of the exact
// value (about one value in five differs from std::atan2's in the last bit), and std::atan2's
// values to the bit for zeros, infinities and NaN. One division and a short polynomial: over a
// sweep of independent points it takes about half the C library's time.
double Atan2(double y, double x);

} // namespace dv
