#pragma once
// Small scene aids: a bounds watchdog, a neck gizmo for the authoring tool and a re-parenting step.
//
// TransformBoundsWarning: checks its object's world position against an authored box (with 2 %
// tolerance) every frame and late in every frame. Outside, it grows `_calcuBounds` (kept for
// inspection) to include the position and, when `_doWarn`, writes a warning to the engine log and
// raises `_warn`. The phase labels are "Update" and "LateUpdate".
// NeckVisualize: the authoring tool's scene view draws a sphere about the neck through the head;
// there is no scene view in this build, so it only keeps its two transforms.
// ReparentTo: when created, moves its object under `_parent`, keeping the world pose when
// `_worldPositionStays`, else its local values.

#include "platform/core/EventHook.h"
#include "platform/math/Bounds.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"

#include <string_view>

namespace Tarn::Corvale
{

class TransformBoundsWarning : public Engine::Component
{
    TARN_OBJECT(TransformBoundsWarning, Engine::Component, "Tarn.Corvale.TransformBoundsWarning")

public:
    const Engine::Bounds& CalculatedBounds() const noexcept { return _calcuBounds; }
    /// For watchdogs built in code.
    void SetBounds(const Engine::Bounds& bounds, bool doWarn) noexcept
    {
        _bounds = bounds;
        _doWarn = doWarn;
    }

protected:
    void OnFirstFrame() override;
    void OnUpdate() override { Check("Update"); }
    void OnLateUpdate() override { Check("LateUpdate"); }

private:
    void Check(std::string_view phase);

    Engine::Bounds _bounds;
    Engine::Bounds _calcuBounds;
    bool _doWarn = true;
    Engine::EventHook<> _warn;
};

class NeckVisualize : public Engine::Component
{
    TARN_OBJECT(NeckVisualize, Engine::Component, "Tarn.Corvale.NeckVisualize")

private:
    Engine::Ref<Engine::Transform> _headTransform;
    Engine::Ref<Engine::Transform> _neckTransform;
};

class ReparentTo : public Engine::Component
{
    TARN_OBJECT(ReparentTo, Engine::Component, "Tarn.Corvale.ReparentTo")

protected:
    void OnCreate() override;

private:
    Engine::Ref<Engine::Transform> _parent;
    bool _worldPositionStays = false;
};

} // namespace Tarn::Corvale
