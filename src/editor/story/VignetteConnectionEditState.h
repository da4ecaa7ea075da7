#pragma once
// VignetteConnectionEditState: the picked connection, with "Toggle Hardwire" after the generic commands.

#include "editor/ConnectionEditState.h"

namespace Tarn::Plotweaver::PlotweaverCore
{
class Plotweaver;
}

namespace Tarn::Plotweaver::PlotweaverCore::States
{

class VignetteConnectionEditState : public Graph::States::ConnectionEditState
{
public:
    VignetteConnectionEditState(Plotweaver& editor_, int node, int outputIndex);

    Plotweaver& plotweaver;

    std::string_view ClassName() const override { return "VignetteConnectionEditState"; }
    void CommandDraw() override;
};

} // namespace Tarn::Plotweaver::PlotweaverCore::States
