#pragma once

namespace Engine
{

/// Registers the UI widgets and their raycaster, after the event types they build on.
void RegisterUITypes();

} // namespace Engine
