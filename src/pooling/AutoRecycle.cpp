/*
 * Adds up game time each frame and, once a limit is passed, hands the scene object to its
 * listeners or destroys it.
 */
#include "pooling/AutoRecycle.h"

#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

namespace Tarn::Pooling
{

TARN_DEFINE_TYPE(AutoRecycle)
{
    type.Field("_useMaxTime", &AutoRecycle::_useMaxTime);
    type.Field("_maxTime", &AutoRecycle::_maxTime);
}

void AutoRecycle::OnCreate()
{
    _totalTime = 0.0f;
    OnAwake();
}

void AutoRecycle::Play()
{
    SetEnabled(true);
    _totalTime = 0.0f;
    OnPlay();
}

void AutoRecycle::Stop()
{
    SetEnabled(false);
    OnStop();
}

void AutoRecycle::InternalRecycle()
{
    if (AutoRecycleHandler.HasListeners())
        AutoRecycleHandler.Invoke(this);
    else
        Engine::Destroy(GetSceneObject());
}

void AutoRecycle::OnUpdate()
{
    _totalTime += Engine::Time::DeltaTime();
    // The clock is not reset here, so a listener that leaves this component enabled is asked again
    // on the next frame.
    if (_useMaxTime && _totalTime > _maxTime)
        InternalRecycle();
    OnFrame();
}

} // namespace Tarn::Pooling
