#pragma once
// The app features' types in the type registry (with every library below them).

namespace Tarn::Corvale
{

void RegisterAppFeatureTypes();

} // namespace Tarn::Corvale
