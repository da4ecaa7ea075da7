#pragma once
// Registration of the keyframe animation types (clips and the legacy Animation component).

namespace Engine
{

void RegisterLegacyAnimationTypes();

} // namespace Engine
