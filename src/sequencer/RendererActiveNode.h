#pragma once
// RendererActiveNode (menu "Renderer Active"): at its moment, switches every renderer on the target
// object itself (not its children) on or off.

#include "sequencer/InstantBindNode.h"

namespace Tarn::Corvale::Sequencer::Data
{

class RendererActiveNode : public InstantBindNode
{
    TARN_OBJECT(RendererActiveNode, InstantBindNode, "Tarn.Corvale.Sequencer.Data.RendererActiveNode")

public:
    bool Active() const noexcept { return _active; }
    void SetActive(bool active) noexcept { _active = active; }

    /// Sets the enabled flag of every renderer component on the target to `_active`.
    void PerformInstantAction() override;
    /// "Active" or "Inactive".
    std::string ToViewString() const override { return _active ? "Active" : "Inactive"; }

private:
    bool _active = false;
};

} // namespace Tarn::Corvale::Sequencer::Data
