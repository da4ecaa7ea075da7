/*
 * Plays the story once along a given list of choices and records what was chosen, how the run
 * ended and what went wrong. PathRunner::Run settles the device and the seed, loads the start
 * scene into a new world and hands over to PathPlay, whose loop alternates between steering the
 * simulated user and stepping the world. Device, seed, random outputs and the user's looks all go
 * through PathPlay::Choose, so the order in which a run meets them is the order of the prefix.
 * What the user does is appended to a GazeScript, which drives the headset and is also returned by
 * a detailed run. The first call of Stop fixes the end of the path.
 */
#include "PathRunner.h"

#include "Autopilot.h"
#include "HeadTurner.h"
#include "PlayCommand.h"
#include "StoryWaits.h"

#include "app/AppConfigurationCheck.h"
#include "app/ScriptPlayer.h"
#include "entities/EntityReference.h"
#include "entities/TagReference.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/core/Enum.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/serialization/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/world/Scene.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"
#include "story/graph/RandomChoiceNode.h"
#include "story/graph/VignetteGraph.h"
#include "story/nodes/GazeTargets.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>

namespace Corvale::Tools
{

std::string_view PathEndName(PathEnd end)
{
    switch (end)
    {
    case PathEnd::Finished:
        return "finished";
    case PathEnd::WaitsForUser:
        return "waits for the user";
    case PathEnd::Loops:
        return "loops back";
    case PathEnd::Stall:
        return "stall";
    case PathEnd::TimeLimit:
        return "time limit";
    case PathEnd::ChoiceLimit:
        return "choice limit";
    case PathEnd::Diverged:
        return "did not repeat";
    case PathEnd::Crashed:
        return "crashed";
    }
    return "";
}

std::string_view FindingKindName(FindingKind kind)
{
    switch (kind)
    {
    case FindingKind::Stall:
        return "stall";
    case FindingKind::Error:
        return "error";
    case FindingKind::DeadEnd:
        return "dead end";
    case FindingKind::Warning:
        return "warning";
    }
    return "";
}

// Echoes the full text when asked to, then keeps warnings and errors as findings.
void FindingLog::Write(Engine::LogLevel level, std::string_view text, const Engine::Object* context)
{
    if (echo_)
        stdout_.Write(level, text, context);
    if (level == Engine::LogLevel::Info)
        return;
    // Only the first line is kept, so details on later lines don't split one problem into several
    // findings. Without a line break, find returns npos and substr takes the whole text.
    const std::string_view first = text.substr(0, text.find('\n'));
    findings_.push_back(
        {level == Engine::LogLevel::Error ? FindingKind::Error : FindingKind::Warning, std::string(first)});
}

namespace
{

using Tarn::Corvale::Vignette::ScriptPlayer;
using Tarn::Plotweaver::Nodes::RandomChoiceNode;
using Tarn::Plotweaver::VignetteData::VignetteGraph;
using Tarn::Plotweaver::VignetteData::VignetteNode;

// The explorer's user turns at once: a head speed no turn outlasts a frame at.
constexpr float SnapSpeed = 1e6f;

// A look-at step when some entity (and tag) names exactly this object, so the script finds it again;
// otherwise a turn toward where it is now.
GazeStep LookStep(Engine::World& world, Engine::SceneObject& target, double at)
{
    using Tarn::Corvale::Data::Entities::EntityReference;
    using Tarn::Corvale::Data::Tags::TagReference;
    GazeStep step;
    step.at = at;
    step.speed = SnapSpeed;
    std::string problem;
    // Climbs from the target to the root, because FindEntityObject can return the entity's own
    // object or a tagged object below it; the entity may therefore sit on the target or on a
    // parent.
    for (Engine::Transform* holder = &target.GetTransform(); holder != nullptr; holder = holder->Parent())
    {
        const auto* reference = holder->GetSceneObject().GetComponent<EntityReference>();
        const auto* entity = reference == nullptr ? nullptr : reference->GetEntity();
        if (entity == nullptr)
            continue;
        // The empty name comes first, so the entity alone is preferred and a tag is used only when
        // the entity by itself leads to another object.
        std::vector<std::string> tags{""};
        if (const auto* tagged = target.GetComponent<TagReference>())
            for (const auto& tag : tagged->tags)
                if (tag)
                    tags.push_back(tag->Name());
        // The lookup has to lead back to this very object. When two objects play an entity of the
        // same name, the search stops at the first, so the second gets no look-at step from that
        // name.
        for (const std::string& tag : tags)
            if (FindEntityObject(world, entity->Name(), tag, problem) == &target)
            {
                step.kind = GazeStep::Kind::LookAt;
                step.entity = entity->Name();
                step.tag = tag;
                return step;
            }
    }
    step.kind = GazeStep::Kind::Turn;
    if (const Engine::Transform* view = HeadTurner::View(world))
    {
        // Facing gives a rotation; applying it to the forward vector gives the direction from
        // which the two angles of a turn step can be read.
        const Engine::Vector3 forward =
            HeadTurner::Facing(*view, target.GetTransform().Position()) * Engine::Vector3::Forward();
        constexpr double degrees = 180.0 / std::numbers::pi;
        // Yaw is measured from the z axis toward x: a direction of (1, 0, 0) gives 90 degrees and
        // (0, 0, 1) gives 0.
        step.yaw = static_cast<float>(std::atan2(forward.x, forward.z) * degrees);
        // Rounding can leave y slightly beyond 1, where asin would return NaN; the clamp prevents
        // that.
        step.pitch = static_cast<float>(std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * degrees);
    }
    return step;
}

// One run: the choices, the simulated user and the bounds.
class PathPlay
{
public:
    PathPlay(const StoryCatalog& catalog, StoryTracker& tracker, const ExploreSettings& settings,
             const std::vector<int>& prefix, bool detail)
        : catalog_(catalog), tracker_(tracker), settings_(settings), prefix_(prefix), detail_(detail)
    {
    }

    PathResult& Result() noexcept { return result_; }
    bool Stopped() const noexcept { return stopped_; }

    /// The option to take at a choice point; `label(i)` names option i, `point` the point. Ends the
    /// path (and returns 0) at a point met before or beyond the bounds.
    template <class Label> int Choose(std::vector<const void*> key, const std::string& point, int options, Label label)
    {
        // The frame in which the path stopped still runs to its end and may ask again. It gets the
        // first option, and nothing more is recorded.
        if (stopped_)
            return 0;
        // The insertion fails when the same key was met earlier in this run, which means the story
        // has come round to the same situation.
        if (!keys_.insert(key).second)
            return Stop(PathEnd::Loops, Engine::Format("comes back to {0}", point));
        if (static_cast<int>(result_.taken.size()) >= settings_.MaxChoices)
            return Stop(PathEnd::ChoiceLimit, Engine::Format("reached {0} choices", settings_.MaxChoices));
        const std::size_t k = result_.taken.size();
        // With the prefix {1, 2} the first two points take options 1 and 2, and each later point
        // takes option 0.
        int index = k < prefix_.size() ? prefix_[k] : 0;
        // A prefix comes from an earlier run, so an index out of range means that this run met
        // other choice points than that one did.
        if (index < 0 || index >= options)
        {
            result_.findings.push_back(
                {FindingKind::Error,
                 Engine::Format("the run did not repeat: choice {0} ({1}) has {2} options, the recorded path took "
                                "option {3}",
                                k + 1, point, options, index)});
            return Stop(PathEnd::Diverged, "did not repeat the recorded choices");
        }
        // The two lists grow together: taken {1, 0} with options {2, 3} says that the second point
        // also had options 1 and 2.
        result_.taken.push_back(index);
        result_.options.push_back(options);
        if (detail_)
            result_.labels.push_back(point + ": " + label(index));
        return index;
    }

    // Later calls change nothing, so the end noted first stands. Returns 0 so that Choose can hand
    // the result straight back as an option.
    int Stop(PathEnd end, std::string note)
    {
        if (!stopped_)
        {
            stopped_ = true;
            result_.end = end;
            result_.endNote = std::move(note);
        }
        return 0;
    }

    void Play(Engine::World& world);

private:
    // The user choice being carried out, from the moment an option is taken until the story moves
    // on or the path stops.
    struct Pending
    {
        const VignetteGraph* graph = nullptr;
        const VignetteNode* node = nullptr;
        // The graph's count of recorded visits when the choice was made; MovedOn compares it with
        // the present count.
        std::uint64_t visits = 0;
        bool lookAway = false;
        bool button = false;
        double since = 0;
        // Game time from which the next trigger tap is due; used only when the target is a button.
        double nextTap = 0;
        std::string label;
    };

    bool BeforeFrame(Engine::World& world, double gameDelta);
    int ChooseOutput(Engine::World& world, const RandomChoiceNode& node, int outputs);
    void StartUserChoice(Engine::World& world, double at);
    bool MovedOn(const Pending& pending) const;
    std::vector<const void*> Context(Engine::World& world, const void* point) const;
    std::string WhereTheStoryWaits(Engine::World& world) const;
    std::string PointName(const VignetteNode& node) const;

    const StoryCatalog& catalog_;
    StoryTracker& tracker_;
    const ExploreSettings& settings_;
    // Held by reference, like the settings, so both must outlive the play.
    const std::vector<int>& prefix_;
    bool detail_;
    PathResult result_;
    // The contexts of the choice points met so far in this run, for finding loops.
    std::set<std::vector<const void*>> keys_;
    bool stopped_ = false;
    GazeScript script_;
    std::optional<Pending> pending_;
    std::vector<UserWait> waits_;
    std::uint64_t transitions_ = 0;
    // Game time of the last transition or of the last user choice begun; the stall check without a
    // pending choice counts from here.
    double lastProgress_ = 0;
};

std::string PathPlay::PointName(const VignetteNode& node) const
{
    // A negative index means the catalog lists no graph for the node, and the node's own text has
    // to do. Otherwise the graph's name comes first.
    const int graph = catalog_.GraphOf(&node);
    return graph < 0 ? node.ToString()
                     : catalog_.Graphs()[static_cast<std::size_t>(graph)].graph->Name() + ": " + node.ToString();
}

// Where a choice is made: the node, and what every script player is playing, so that a nested graph
// played from two places counts as two points, and coming back to the same place as a loop.
std::vector<const void*> PathPlay::Context(Engine::World& world, const void* point) const
{
    std::vector<const void*> key{point};
    for (const ScriptPlayer* player : ScriptPlayers(world))
        key.push_back(player->GetCurrentNode());
    return key;
}

// The choice is over when the graph has recorded another visit or the node no longer offers
// anything to look at. A node that isn't an IGazeTargets leaves the list empty and so counts as
// moved on.
bool PathPlay::MovedOn(const Pending& pending) const
{
    if (pending.graph->VisitedNodes.Recorded() != pending.visits)
        return true;
    std::vector<Engine::SceneObject*> targets;
    if (const auto* offering = dynamic_cast<const Tarn::Corvale::Vignette::Data::IGazeTargets*>(pending.node))
        offering->CollectGazeTargets(targets);
    return targets.empty();
}

std::string PathPlay::WhereTheStoryWaits(Engine::World& world) const
{
    std::string where;
    for (const ScriptPlayer* player : ScriptPlayers(world))
        if (const VignetteNode* node = player->IsPlaying() ? player->GetCurrentNode() : nullptr)
            where += (where.empty() ? "" : ", ") + PointName(*node);
    return where.empty() ? "nothing" : where;
}

// Leaves pending_ empty when nothing waits for the user or when Choose stops the path.
void PathPlay::StartUserChoice(Engine::World& world, double at)
{
    waits_.clear();
    CollectUserWaits(world, waits_);
    if (waits_.empty())
        return;
    // One wait is handled at a time. Others still open are collected again once this one is
    // settled.
    const UserWait& wait = waits_.front();
    const int looks = static_cast<int>(wait.targets.size());
    const bool offersLookAway = settings_.LookAwaySeconds > 0;
    const std::string point = PointName(*wait.node);
    // Looking away comes after the targets: with two targets the options are 0 and 1 for the looks
    // and 2 for looking away. When LookAwaySeconds is 0 there is no such option, and the index
    // can't equal `looks`.
    const int index =
        Choose(Context(world, wait.node), point, looks + (offersLookAway ? 1 : 0),
               [&](int option)
               {
                   if (option == looks)
                       return std::string("look away");
                   const Engine::SceneObject& target = *wait.targets[static_cast<std::size_t>(option)];
                   return Engine::Format("{0} '{1}'", target.GetComponent<Engine::Button>() ? "press" : "look at",
                                         target.Name());
               });
    if (stopped_)
        return;
    Pending pending;
    pending.graph = wait.graph;
    pending.node = wait.node;
    pending.visits = wait.graph->VisitedNodes.Recorded();
    pending.lookAway = index == looks;
    pending.since = world.Clock().gameTime;
    pending.label = point;
    if (pending.lookAway)
    {
        GazeStep down;
        down.at = at;
        // Looking away is a turn straight down, held until the next head step.
        down.pitch = -90;
        down.speed = SnapSpeed;
        script_.Append(down);
    }
    else
    {
        Engine::SceneObject& target = *wait.targets[static_cast<std::size_t>(index)];
        script_.Append(LookStep(world, target, at));
        pending.button = target.GetComponent<Engine::Button>() != nullptr;
        // Makes the first tap due in this same frame, right after the look step has been appended.
        pending.nextTap = pending.since;
    }
    pending_ = std::move(pending);
}

// Settles the state of the current choice, starts a new one if none is open and then lets the
// script act. Returns false when the path has stopped, and the frame is then not played.
bool PathPlay::BeforeFrame(Engine::World& world, double gameDelta)
{
    const double now = world.Clock().gameTime;
    // Steps start halfway through the coming frame, so a script played again runs them before it;
    // rounded to a microsecond for the reader when frames are long enough for that.
    const double half = now + gameDelta / 2;
    // At 2 s with a delta of 0.02 this gives 2.01. The script's test against 2.02 finds the step
    // due now, while in a replay the frame before, ending at 2.00, doesn't reach it yet.
    const double at = gameDelta >= 1e-4 ? std::round(half * 1e6) / 1e6 : half;
    if (tracker_.Transitions() != transitions_)
    {
        transitions_ = tracker_.Transitions();
        lastProgress_ = now;
    }
    // Comes before the two time checks, so a story that moved on in the last frame isn't counted
    // as waiting or stalled.
    if (pending_ && MovedOn(*pending_))
        pending_.reset();
    // Nothing happened while the user looked away, so the node really needs the user. This is an
    // ordinary end and adds no finding.
    if (pending_ && pending_->lookAway && now - pending_->since >= settings_.LookAwaySeconds)
    {
        Stop(PathEnd::WaitsForUser, Engine::Format("waits for the user at {0}", pending_->label));
        return false;
    }
    // Here the user did look at what the node offers, so a lack of progress is recorded as a
    // finding as well as the end.
    if (pending_ && !pending_->lookAway && now - pending_->since >= settings_.StallSeconds)
    {
        const std::string message = Engine::Format("{0} did not move on within {1} s of looking at what it waits on",
                                                   pending_->label, settings_.StallSeconds);
        result_.findings.push_back({FindingKind::Stall, message});
        Stop(PathEnd::Stall, message);
        return false;
    }
    if (!pending_)
    {
        StartUserChoice(world, at);
        if (stopped_)
            return false;
        if (pending_)
            lastProgress_ = now;
    }
    // Covers the stretches in which nobody is asked to look at anything. A step of the story that
    // takes StallSeconds or longer without a transition ends the path here.
    if (!pending_ && now - lastProgress_ >= settings_.StallSeconds)
    {
        const std::string message =
            Engine::Format("nothing moved on for {0} s at {1}", settings_.StallSeconds, WhereTheStoryWaits(world));
        result_.findings.push_back({FindingKind::Stall, message});
        Stop(PathEnd::Stall, message);
        return false;
    }
    // Taps again at each interval while the choice is open, so a button that isn't ready for the
    // first tap gets another. The tap shares its time with the look step, which was appended first
    // and so runs first.
    if (pending_ && pending_->button && now >= pending_->nextTap)
    {
        GazeStep tap;
        tap.kind = GazeStep::Kind::Trigger;
        tap.at = at;
        script_.Append(tap);
        pending_->nextTap = now + Autopilot::TapInterval;
    }
    // Runs last, so the steps appended above take effect in this very frame.
    script_.BeforeFrame(world, gameDelta);
    return true;
}

// Called by the random node in the middle of a world step, so a path can stop here as well; the
// loop in Play notices it after the step.
int PathPlay::ChooseOutput(Engine::World& world, const RandomChoiceNode& node, int outputs)
{
    return Choose(Context(world, &node), PointName(node), outputs,
                  [&](int option)
                  {
                      const VignetteNode* child = node.Children[static_cast<std::size_t>(option)].GetIfPresent();
                      return Engine::Format("output {0} to {1}", option, child ? child->ToString() : "nowhere");
                  });
}

void PathPlay::Play(Engine::World& world)
{
    struct ChooserGuard
    {
        // The chooser is shared by all random nodes and captures this object and the world by
        // reference, so it has to be removed on every way out of Play, exceptions included.
        ~ChooserGuard() { RandomChoiceNode::SetChooser(nullptr); }
    } guard;
    if (!settings_.DrawRandom)
        RandomChoiceNode::SetChooser([&](const RandomChoiceNode& node, int outputs)
                                     { return ChooseOutput(world, node, outputs); });
    Engine::FixedStepDriver driver(world, settings_.FrameSeconds);
    const double gameDelta = settings_.FrameSeconds * world.Clock().timeScale;
    while (!stopped_)
    {
        if (!BeforeFrame(world, gameDelta))
            break;
        driver.Step();
        // Polled after each step, so the next BeforeFrame sees the transitions of the frame just
        // played.
        tracker_.Poll();
        // If the step itself stopped the path, for instance at a loop, these calls change nothing.
        if (world.QuitRequested() || world.PauseRequested() || StoryIsIdle(world))
            Stop(PathEnd::Finished, world.QuitRequested()    ? "quit requested"
                                    : world.PauseRequested() ? "paused by a Break call"
                                                             : "nothing left to play");
        else if (world.Clock().gameTime >= settings_.MaxSeconds)
            Stop(PathEnd::TimeLimit, Engine::Format("reached {0} s of game time", settings_.MaxSeconds));
    }
    result_.seconds = world.Clock().gameTime;
    if (detail_)
        result_.gaze = script_.ToJson();
}

} // namespace

PathRunner::PathRunner(Engine::Project& project, const StoryCatalog& catalog, StoryTracker& tracker,
                       const ExploreSettings& settings)
    : project_(project), catalog_(catalog), tracker_(tracker), settings_(settings)
{
}

// Choices are met in a fixed order: device, then seed, then those of the story. Both come before
// the world exists, because the scene is loaded under them.
PathResult PathRunner::Run(const std::vector<int>& prefix, bool detail, bool echo)
{
    PathPlay play(catalog_, tracker_, settings_, prefix, detail);
    PathResult& result = play.Result();
    FindingLog log(result.findings, echo);

    // Only the addresses of these two are used, as keys for choice points that have no node.
    static const char devicePoint = 0;
    static const char seedPoint = 0;
    const auto& devices = catalog_.DeviceModes();
    if (devices.empty())
        catalog_.RestoreDevices();
    else
        catalog_.SetDevice(devices[static_cast<std::size_t>(
            play.Choose({&devicePoint}, "device", static_cast<int>(devices.size()),
                        [&](int option) { return Engine::EnumName(devices[static_cast<std::size_t>(option)]); }))]);
    const auto& seeds = settings_.Seeds;
    // A single seed is used without a choice point and takes no place in the prefix; with two or
    // more, the seed follows the device. Seeds must hold at least one value.
    const std::uint32_t seed =
        seeds.size() < 2 ? seeds.front()
                         : seeds[static_cast<std::size_t>(play.Choose(
                               {&seedPoint}, "seed", static_cast<int>(seeds.size()),
                               [&](int option) { return std::to_string(seeds[static_cast<std::size_t>(option)]); }))];
    // The prefix didn't fit or the choice limit was reached already, so no world is created.
    if (play.Stopped())
        return std::move(result);

    // Seeded anew for each run, so that the same prefix meets the same random draws whatever ran
    // before.
    Engine::Random::InitState(seed);
    tracker_.StartRun();
    {
        // The block ends the world's life before the dead ends are gathered below.
        Engine::World world;
        world.Service<Engine::SceneLoading>().SetReadsInLockstep(true);
        if (Engine::SceneFile::LoadSingle(world, project_.StartScene()) == nullptr)
            play.Stop(PathEnd::Finished, "the start scene could not be loaded");
        else
        {
            // A configuration problem is logged, and the run still goes on.
            if (const auto problem = Tarn::Corvale::CheckAppConfiguration(world))
                Engine::Log::Error(Engine::Format("{0}: {1}", project_.StartScene(), *problem));
            play.Play(world);
        }
    }
    for (const std::string& deadEnd : tracker_.DeadEnds())
        result.findings.push_back({FindingKind::DeadEnd, deadEnd});
    // `result` is a reference into `play`, so a plain return would copy it.
    return std::move(result);
}

} // namespace Corvale::Tools
