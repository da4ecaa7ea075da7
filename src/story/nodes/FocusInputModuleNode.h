#pragma once
// FocusInputModuleNode (menu "Focus Input Module"): hands the input focus to input module `id` of the
// InputModuleManager on the application's input module's scene object, and moves on at once. Without
// an application root, an input module or a manager beside it, the node logs an error and moves on.

#include "story/graph/VignetteNode.h"

#include <cstdint>

namespace Tarn::Corvale::Vignette::Data
{

class FocusInputModuleNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(FocusInputModuleNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.FocusInputModuleNode")

public:
    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    void Enter(const std::any& input) override;

    std::int32_t Id() const noexcept { return id; }
    void SetId(std::int32_t moduleIndex) noexcept { id = moduleIndex; }

private:
    std::int32_t id = 0;
};

} // namespace Tarn::Corvale::Vignette::Data
