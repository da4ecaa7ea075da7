#pragma once
// Registration of the discrete, head and timed switches with the type registry.

namespace Tarn::Corvale::Input
{

/// Registers the continuous-switch contract, then the discrete, head, smooth, threshold, wait, auto and
/// secret switches. Part of the input library's registration (RegisterInputTypes, which registers what
/// they build on); calling it again changes nothing.
void RegisterDiscreteSwitchTypes();

} // namespace Tarn::Corvale::Input
