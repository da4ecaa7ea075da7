#pragma once
// The graphics library's types in the type registry (with the core and engine types below them).

namespace Tarn::GFX
{

void RegisterGraphicsTypes();

} // namespace Tarn::GFX
