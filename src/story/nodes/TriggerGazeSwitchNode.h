#pragma once
// TriggerGazeSwitchNode (menu "Trigger Gaze Switch"): as EnterGazeSwitchNode, then clicks the same
// handler through the virtual pointer (a gaze switch triggers at once on a click), then moves on.

#include "story/nodes/EnterGazeSwitchNode.h"

namespace Tarn::Corvale::Vignette::Data
{

class TriggerGazeSwitchNode : public EnterGazeSwitchNode
{
    TARN_OBJECT(TriggerGazeSwitchNode, EnterGazeSwitchNode, "Tarn.Corvale.Vignette.Data.TriggerGazeSwitchNode")

public:
    void Enter(const std::any& input) override;
};

} // namespace Tarn::Corvale::Vignette::Data
