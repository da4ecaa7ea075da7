#pragma once
// Frame times the suites step their worlds with: binary fractions, so sums of frames stay exact.

namespace Testing
{

inline constexpr double SequencerFrame = 1.0 / 16.0;
inline constexpr double SwitchFrame = 0.125;

} // namespace Testing
