/*
 * Opens the switch test project, loads its scene and builds the switches and buttons that the node
 * tests act on. The constructor registers the node types before it opens the project, then fetches
 * the pointer and the sub-switch template, and throws when one of these is absent, so no test body
 * runs on a half-built fixture. The Add methods each put one component on an actor of the given
 * name, and AddSuperSwitch hands on the template that the constructor loaded.
 */
#include "SwitchNodeFixture.h"

#include "platform/assets/Resources.h"
#include "platform/assets/SceneFile.h"
#include "story/nodes/GazeTargets.h"
#include "story/nodes/StoryNodeTypes.h"

#include <filesystem>
#include <stdexcept>

namespace StoryNodeTests
{

SwitchNodeFixture::SwitchNodeFixture()
{
    Tarn::Corvale::Vignette::Data::RegisterStoryNodeTypes();
    project_ = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "switchnodes-basic");
    // scene_ stays null when the project did not open, so the check below covers both failures.
    if (project_ != nullptr)
        scene_ = Engine::SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene");
    if (scene_ == nullptr || Tarn::Corvale::CorvaleApp::App() == nullptr)
        throw std::runtime_error("the switchnodes-basic project did not load");
    pointer = Tarn::Corvale::Input::AppVirtualPointer();
    subSwitchTemplate_ = Engine::Resources::Load<Engine::ObjectTemplate>("Pools/SubSwitch");
    if (pointer == nullptr || subSwitchTemplate_ == nullptr)
        throw std::runtime_error("the switchnodes-basic project is incomplete");
}

GazeSwitch& SwitchNodeFixture::AddGazeSwitch(const std::string& name, float fillRate)
{
    auto& made = Actor(name).AddComponent<GazeSwitch>();
    made.SetFillRate(fillRate);
    made.SetDrainRate(1.0f);
    made.SetDrainDelay(100.0f);
    return made;
}

GazeSuperSwitch& SwitchNodeFixture::AddSuperSwitch(const std::string& name, bool withTemplate)
{
    Engine::SceneObject& object = Actor(name);
    auto& made = object.AddComponent<GazeSuperSwitch>();
    if (withTemplate)
        made.SetSubSwitchTemplate(subSwitchTemplate_);
    made.SetSubSwitchMount(&object.GetTransform());
    return made;
}

DiscreteSwitch& SwitchNodeFixture::AddDiscreteSwitch(const std::string& name, int states, int initial)
{
    auto& made = Actor(name).AddComponent<DiscreteSwitch>();
    made.Reset();
    made.States().resize(static_cast<std::size_t>(states));
    made.SetInitial(initial);
    // Has to stay last: the switch enters its initial state in this frame, so the states and the
    // initial index must be in place by then.
    Step();
    return made;
}

Engine::Button& SwitchNodeFixture::AddButton(const std::string& name)
{
    return Actor(name).AddComponent<Engine::Button>();
}

std::vector<Engine::SceneObject*> SwitchNodeFixture::GazeTargets()
{
    std::vector<Engine::SceneObject*> targets;
    // The cast gives null both when no node is current and when the current node offers no
    // targets; the list is then empty.
    if (const auto* offering =
            dynamic_cast<const Tarn::Corvale::Vignette::Data::IGazeTargets*>(Director().GetCurrentNode()))
        offering->CollectGazeTargets(targets);
    return targets;
}

} // namespace StoryNodeTests
