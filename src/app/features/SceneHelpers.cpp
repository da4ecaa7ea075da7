/*
 * Scene components: one reports when its object is outside a box, another moves its object under a
 * given parent, and a third has only its field names listed here. OnFirstFrame prepares two boxes,
 * the one that Check tests and an inspection box that grows to take in stray positions. It has to
 * run before Check, or the test uses the bounds without their margin.
 */
#include "app/features/SceneHelpers.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

#include <cmath>

namespace Tarn::Corvale
{

TARN_DEFINE_TYPE(TransformBoundsWarning)
{
    type.Field("_bounds", &TransformBoundsWarning::_bounds)
        .Field("_calcuBounds", &TransformBoundsWarning::_calcuBounds)
        .Field("_doWarn", &TransformBoundsWarning::_doWarn)
        .Field("_warn", &TransformBoundsWarning::_warn);
}

TARN_DEFINE_TYPE(NeckVisualize)
{
    type.Field("_headTransform", &NeckVisualize::_headTransform)
        .Field("_neckTransform", &NeckVisualize::_neckTransform);
}

TARN_DEFINE_TYPE(ReparentTo)
{
    type.Field("_parent", &ReparentTo::_parent).Field("_worldPositionStays", &ReparentTo::_worldPositionStays);
}

void TransformBoundsWarning::OnFirstFrame()
{
    // The inspection box takes the authored extents as its size.
    _calcuBounds = Engine::Bounds::FromCenterSize(_bounds.center, _bounds.extents);
    // Widened after the copy above, so the inspection box keeps the authored numbers. An extent of
    // 10 becomes 10.2, a margin of 2% before Check reports.
    _bounds.extents = _bounds.extents * 1.02f;
}

void TransformBoundsWarning::Check(std::string_view phase)
{
    const Engine::Vector3 p = GetTransform().Position();
    if (_bounds.Contains(p))
        return;
    // Grows even with warnings off, so the box still records how far the object strayed.
    _calcuBounds.Encapsulate(p);
    if (!_doWarn)
        return;
    Engine::Log::Warning(Engine::Format("{0} out of bounds @ {1} - {2} from bounds : {3} {4}", GetSceneObject().Name(),
                                        p.ToString(), std::sqrt(_bounds.SqrDistance(p)), phase,
                                        Engine::Time::FrameCount()),
                         this);
    // Log line and event come with every check made outside the box, not only the first.
    _warn.Invoke();
}

void ReparentTo::OnCreate()
{
    // Without a parent to move to, the object keeps its place in the hierarchy.
    if (Engine::Transform* parent = _parent.GetIfPresent())
        GetTransform().SetParent(parent, _worldPositionStays);
}

} // namespace Tarn::Corvale
