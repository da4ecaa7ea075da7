#pragma once
// Rigidbody: marks a scene object as a body that physics moves. This build simulates nothing; the
// body keeps its settings, and code asks whether an object or one of its parents carries one.

#include "platform/world/Component.h"

namespace Engine
{

class Rigidbody : public Component
{
    TARN_OBJECT(Rigidbody, Component, "HostkitEngine.Rigidbody")

public:
    /// A kinematic body is moved by its transform, not by forces (persisted "isKinematic", off).
    bool IsKinematic() const noexcept { return isKinematic_; }
    void SetKinematic(bool kinematic) noexcept { isKinematic_ = kinematic; }
    /// Forces act on it only while gravity is on (persisted "useGravity", on).
    bool UseGravity() const noexcept { return useGravity_; }
    void SetUseGravity(bool use) noexcept { useGravity_ = use; }

private:
    bool isKinematic_ = false;
    bool useGravity_ = true;
};

} // namespace Engine
