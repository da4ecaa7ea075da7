#pragma once
// Registration of the switch story node kinds with the type registry.

namespace Tarn::Corvale::Vignette::Data
{

/// Registers the node kinds that drive and wait for switches and buttons. Call once at start-up,
/// after the input types and before loading story assets; calling it again changes nothing.
void RegisterSwitchNodeTypes();

} // namespace Tarn::Corvale::Vignette::Data
