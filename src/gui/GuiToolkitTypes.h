#pragma once

namespace Tarn::Core::ImmediateGui
{

/// Registers the types of the libraries below, then the GUI window component. Calling it again
/// changes nothing.
void RegisterGuiToolkitTypes();

} // namespace Tarn::Core::ImmediateGui
