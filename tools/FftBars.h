#pragma once
// The bars of the line-current spectrum window: the first 16 Fourier components of one period of
// samples as root-mean-square values (the mean for component 0), each drawn as a bar four
// points wide on a graph that may have a logarithmic axis.
#include <array>
#include <vector>

namespace fft_bars {

inline constexpr int kBars = 16;
inline constexpr double kFloor = 1e-5; // the lowest height shown (a logarithmic axis has no 0)

// The heights of the bars of n samples taken dt apart (n a power of two, at least 32); false,
// with every bar at the floor, when the samples cannot be transformed.
bool Heights(const std::vector<double>& samples, double dt, std::array<double, kBars>& heights);
// The series that draws the bars: for bar c the points (c - 0.2, floor), (c - 0.2, h),
// (c + 0.2, h), (c + 0.2, floor).
void BarPoints(const std::array<double, kBars>& heights, std::vector<double>& x, std::vector<double>& y);

} // namespace fft_bars
