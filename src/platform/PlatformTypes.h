#pragma once
// The engine layer's registration list: every platform type that authored data or type queries can
// name, bases first. Programs and test mains call it once before loading anything; calling it again
// changes nothing.

namespace Engine
{

void RegisterPlatformTypes();

} // namespace Engine
