#pragma once
// BindNode: a clip that acts on a scene object found through its binder (an entity and, optionally,
// a tag). Binding failures raise CorvaleException from Target(); a playing clip that raises is
// reported and finished by its track, so a broken reference never stalls a sequence.

#include "entities/Binder.h"
#include "sequencer/ClipNode.h"

namespace Tarn::Corvale::Sequencer::Data
{

class BindNode : public ClipNode
{
    TARN_OBJECT(BindNode, ClipNode, "Tarn.Corvale.Sequencer.Data.BindNode")

public:
    float StartTime() const override { return _startTime; }
    TimeUse StartTimeUse() const override { return _startTimeUse; }
    void SetStartTime(float startTime) noexcept { _startTime = startTime; }
    void SetStartTimeUse(TimeUse use) noexcept { _startTimeUse = use; }

    /// Which entity (and tag) the clip acts on; never absent (an unset binder names no entity).
    Corvale::Data::Entities::Binder& Binder() noexcept { return _binder; }
    const Corvale::Data::Entities::Binder& Binder() const noexcept { return _binder; }
    /// The bound scene object; raises CorvaleException when binding fails.
    Engine::SceneObject& Target() { return _binder.Target(); }

protected:
    float _startTime = 0;
    TimeUse _startTimeUse = TimeUse::Fixed;
    Corvale::Data::Entities::Binder _binder;
};

} // namespace Tarn::Corvale::Sequencer::Data
