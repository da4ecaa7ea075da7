#pragma once
// EditorHeadlook: a marker component with no fields and no behaviour. Scenes carry it on the camera
// rig that the authoring tool turns with the mouse.

#include "platform/world/Component.h"

namespace Tarn::Corvale::Input
{

class EditorHeadlook : public Engine::Component
{
    TARN_OBJECT(EditorHeadlook, Engine::Component, "Tarn.Corvale.Input.EditorHeadlook")
};

} // namespace Tarn::Corvale::Input
