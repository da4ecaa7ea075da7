#pragma once
// The story node fixture with the small project tests/data/switchnodes-basic open and its scene
// loaded: an application root wired with a pool manager, a main camera and a virtual pointer. The
// project's pool template "Pools/SubSwitch" is a sub-switch whose gaze switch fills at 1 per second.

#include "StoryNodeFixture.h"

#include "app/CorvaleApp.h"
#include "input/DiscreteSwitch.h"
#include "input/GazeSuperSwitch.h"
#include "input/GazeSwitch.h"
#include "input/VirtualPointer.h"
#include "platform/assets/Project.h"
#include "platform/ui/Button.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace StoryNodeTests
{

using Tarn::Corvale::Input::DiscreteSwitch;
using Tarn::Corvale::Input::GazeSuperSwitch;
using Tarn::Corvale::Input::GazeSwitch;
using Tarn::Corvale::Input::VirtualPointer;

class SwitchNodeFixture : public StoryNodeFixture
{
protected:
    SwitchNodeFixture();

    /// A gaze switch on a new actor `name` that fills at `fillRate` per second, stays full and starts
    /// to drain only 100 seconds after the pointer leaves it.
    GazeSwitch& AddGazeSwitch(const std::string& name, float fillRate = 1.0f);
    /// A super switch on a new actor `name` that spawns the project's sub-switch (or none without
    /// `withTemplate`).
    GazeSuperSwitch& AddSuperSwitch(const std::string& name, bool withTemplate = true);
    /// A discrete switch on a new actor `name` with `states` states, entering `initial` on the next
    /// frame, which has been stepped.
    DiscreteSwitch& AddDiscreteSwitch(const std::string& name, int states, int initial);
    /// A button on a new actor `name`.
    Engine::Button& AddButton(const std::string& name);

    /// Ends the story from outside its current node, as a jump elsewhere or a stop would.
    void EndStory()
    {
        if (VignetteNode* current = Director().GetCurrentNode())
            current->SetNextNode(nullptr);
    }
    /// The scene objects the story's current node offers to a simulated user.
    std::vector<Engine::SceneObject*> GazeTargets();

    Engine::Project& OpenProject() { return *project_; }

    VirtualPointer* pointer = nullptr;

private:
    std::unique_ptr<Engine::Project> project_;
    Engine::Scene* scene_ = nullptr;
    Engine::ObjectTemplate* subSwitchTemplate_ = nullptr;
};

} // namespace StoryNodeTests
