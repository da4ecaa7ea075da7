#pragma once
// ActivateSceneNode (menu "Activate Scene"): asks the application's scene-load manager to activate
// the scene `_scene` (an asset GUID) and moves on at once. The manager activates a scene that has
// loaded in the background; a scene still loading, one it does not manage, and the empty name of an
// unknown GUID are refused with its warning or error. Without a manager the node logs an error.

#include "scenes/AsyncSceneLoadManager.h"
#include "story/graph/VignetteNode.h"

#include <string>

namespace Tarn::Corvale::Vignette::Data
{

class ActivateSceneNode : public Plotweaver::VignetteData::VignetteNode
{
    TARN_OBJECT(ActivateSceneNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.ActivateSceneNode")

public:
    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    void Enter(const std::any& input) override;

    /// "Activate '{scene name}'"; an unknown GUID logs its error and shows an empty name.
    std::string ToViewString() const;

    const std::string& Scene() const noexcept { return _scene; }
    void SetScene(std::string sceneGuid) { _scene = std::move(sceneGuid); }

private:
    std::string _scene;
};

} // namespace Tarn::Corvale::Vignette::Data
