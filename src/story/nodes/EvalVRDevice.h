#pragma once
// EvalVRDevice (menu "Evaluate VR Device"): takes the True branch when the application is configured
// for `device`, the False branch otherwise. Without an application root the node logs an error on
// entry and takes the False branch.

#include "app/CorvaleAppData.h"
#include "story/nodes/BranchBoolNode.h"

namespace Tarn::Corvale::Vignette::Data
{

class EvalVRDevice : public BranchBoolNode
{
    TARN_OBJECT(EvalVRDevice, BranchBoolNode, "Tarn.Corvale.Vignette.Data.EvalVRDevice")

public:
    using VRDevice = CorvaleAppData::VRDevice;

    void Enter(const std::any& input) override;

    /// The device's name, e.g. "GearVR".
    std::string ToViewString() const;

    VRDevice Device() const noexcept { return device; }
    void SetDevice(VRDevice compared) noexcept { device = compared; }

protected:
    void SetOutput() override;
    bool Eval() override;

private:
    VRDevice device = VRDevice::Unset;
};

} // namespace Tarn::Corvale::Vignette::Data
