/*
 * Adds the gaze switch family to the type registry's shared instance, registering the
 * IContinuousSwitch interface first, then the ring indicator and the three switch components.
 */
#include "input/GazeSwitchTypes.h"

#include "input/GazeSubSwitch.h"
#include "input/GazeSuperSwitch.h"
#include "input/GazeSwitch.h"
#include "input/GazeSwitchUI.h"
#include "input/IContinuousSwitch.h"
#include "platform/core/TypeInfo.h"

namespace Tarn::Corvale::Input
{

void RegisterSwitchTypes()
{
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<IContinuousSwitch>();
    registry.Register<UI::GazeSwitchUI>();
    registry.Register<GazeSwitch>();
    registry.Register<GazeSubSwitch>();
    registry.Register<GazeSuperSwitch>();
}

} // namespace Tarn::Corvale::Input
