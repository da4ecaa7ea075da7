#pragma once
// PositionTween: moves its transform from `_initial` to `_end` (world or local coordinates) by the
// curve's weight. The authoring commands jump to or store either end.

#include "animation/TweenBase.h"

#include "platform/math/Vector.h"

namespace Tarn::Corvale::Animation
{

class PositionTween : public TweenBase
{
    TARN_OBJECT(PositionTween, TweenBase, "Tarn.Corvale.Animation.PositionTween")

public:
    /// Places the transform at `_initial` / `_end` (local position for Self, world for World).
    void JumpToInitial();
    void JumpToEnd();
    /// Stores the transform's current position (local for Self, world for World) as `_initial` / `_end`.
    void SetInitial();
    void SetEnd();

    Engine::Vector3 InitialPosition() const noexcept { return _initial; }
    void SetInitialPosition(const Engine::Vector3& position) noexcept { _initial = position; }
    Engine::Vector3 EndPosition() const noexcept { return _end; }
    void SetEndPosition(const Engine::Vector3& position) noexcept { _end = position; }
    Engine::Space GetSpace() const noexcept { return _space; }
    void SetSpace(Engine::Space space) noexcept { _space = space; }

protected:
    void SetProgressInternal(float p) override;

private:
    Engine::Vector3 _initial;
    Engine::Vector3 _end;
    Engine::Space _space = Engine::Space::World;
};

} // namespace Tarn::Corvale::Animation
