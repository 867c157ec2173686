#pragma once
// The angle of a point of the plane, as the phase of every frequency response is computed.

namespace dv {

// The angle of (x, y) in radians, in [−π, π]: within 1.5 units in the last place of the exact
// value (std::atan2's, which rounds correctly, differs in the last bit for about one value in
// five), with its values to the bit for zeros, infinities and NaN. It takes one division and a
// short polynomial, so a sweep that already divides a lot does not wait on it.
double Atan2(double y, double x);

} // namespace dv
