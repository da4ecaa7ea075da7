/*
 * Compares the configured device with the one in the application's data and feeds the result to
 * the branch base class. Enter adds an error report for a missing root before handing over to
 * BranchBoolNode::Enter. The comparison itself is in Eval, whose result SetOutput stores in
 * _output.
 */
#include "story/nodes/EvalVRDevice.h"

#include "app/CorvaleApp.h"
#include "platform/core/Enum.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(EvalVRDevice)
{
    type.Field("device", &EvalVRDevice::device)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Evaluate VR Device"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Takes the True output when the application runs in the given VR device mode, the False output "
            "otherwise."));
}

void EvalVRDevice::Enter(const std::any& input)
{
    // Eval runs again at exit and when looking ahead; the missing root is reported once per visit.
    if (CorvaleApp::App() == nullptr)
        Log().Error(this, "No CorvaleApp to read the VR device from; {0} takes the False output.", this);
    BranchBoolNode::Enter(input);
}

std::string EvalVRDevice::ToViewString() const
{
    return Engine::EnumName(device);
}

void EvalVRDevice::SetOutput()
{
    _output = Eval();
}

// False when the root or its data is absent, even if device is Unset, so absence never counts as a
// match.
bool EvalVRDevice::Eval()
{
    const CorvaleApp* app = CorvaleApp::App();
    const CorvaleAppData* data = app != nullptr ? app->Data() : nullptr;
    return data != nullptr && data->Device() == device;
}

} // namespace Tarn::Corvale::Vignette::Data
