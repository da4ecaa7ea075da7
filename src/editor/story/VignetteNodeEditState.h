#pragma once
// VignetteNodeEditState: the edit state with "Hardwire" and "Stop Editting" after the generic commands.

#include "editor/EditNodeState.h"

namespace Tarn::Plotweaver::PlotweaverCore
{
class Plotweaver;
}

namespace Tarn::Plotweaver::PlotweaverCore::States
{

class VignetteNodeEditState : public Graph::States::EditNodeState
{
public:
    explicit VignetteNodeEditState(Plotweaver& editor_);

    Plotweaver& plotweaver;

    std::string_view ClassName() const override { return "VignetteNodeEditState"; }
    void CommandDraw() override;
};

} // namespace Tarn::Plotweaver::PlotweaverCore::States
