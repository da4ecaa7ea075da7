#pragma once
// IInstantNode: a clip whose whole effect is one action at one moment. InstantBindNode: the base of
// bound instant clips; its playable (InstantPlayable) performs the action once per run, at the first
// frame at or after the clip's time, or when the run is stopped or replaced before that.

#include "sequencer/BindNode.h"

#include <string>

namespace Tarn::Corvale::Sequencer::Data
{

class IInstantNode
{
    TARN_INTERFACE(IInstantNode, "Tarn.Corvale.Sequencer.Data.IInstantNode")

public:
    virtual ~IInstantNode() = default;
    /// The node itself, viewed as a clip.
    virtual ClipNode& GetClipNode() = 0;
    /// Carries out the action. May call back into the sequence player that plays the clip.
    virtual void PerformInstantAction() = 0;

protected:
    IInstantNode() = default;
    IInstantNode(const IInstantNode&) = default;
    IInstantNode& operator=(const IInstantNode&) = default;
};

class InstantBindNode : public BindNode, public IInstantNode
{
    TARN_OBJECT(InstantBindNode, BindNode, "Tarn.Corvale.Sequencer.Data.InstantBindNode")

public:
    /// Always 0: start and end coincide.
    float Duration() const final { return 0; }
    ClipNode& GetClipNode() final { return *this; }
    /// An InstantPlayable built on this node.
    ClipPlayablePtr GeneratePlayable(ClipPlayable* prev, ClipStorage& storage) override;
    /// A one-line summary of the action, for the graph editor.
    virtual std::string ToViewString() const = 0;
};

} // namespace Tarn::Corvale::Sequencer::Data
