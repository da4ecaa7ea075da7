/*
 * Hands the switch types to the shared type registry in one fixed sequence, with the
 * continuous-switch contract first.
 */
#include "input/DiscreteSwitchTypes.h"

#include "input/AutoSwitch.h"
#include "input/DiscreteSwitch.h"
#include "input/HeadOrientationSwitch.h"
#include "input/HeadRegionSwitch.h"
#include "input/IContinuousSwitch.h"
#include "input/SecretSwitch.h"
#include "input/SmoothSwitch.h"
#include "input/ThresholdSwitch.h"
#include "input/WaitSwitch.h"
#include "platform/core/TypeInfo.h"

namespace Tarn::Corvale::Input
{

void RegisterDiscreteSwitchTypes()
{
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    // Register takes the type as its template argument, so adding a switch means adding its
    // include above as well as a line here.
    registry.Register<IContinuousSwitch>();
    registry.Register<DiscreteSwitch>();
    registry.Register<HeadOrientationSwitch>();
    registry.Register<HeadRegionSwitch>();
    registry.Register<SmoothSwitch>();
    registry.Register<ThresholdSwitch>();
    registry.Register<WaitSwitch>();
    registry.Register<AutoSwitch>();
    registry.Register<SecretSwitch>();
}

} // namespace Tarn::Corvale::Input
