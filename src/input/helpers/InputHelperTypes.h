#pragma once
// The gaze helpers' types in the type registry (with every library below them).

namespace Tarn::Corvale::Input
{

void RegisterInputHelperTypes();

} // namespace Tarn::Corvale::Input
