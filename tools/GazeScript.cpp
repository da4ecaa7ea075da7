/*
 * Reads a JSON script of timed steps and plays it on the headset. Load and Parse both end in
 * FromDocument, which runs ReadScript; the readers below it throw ScriptError at the first fault,
 * and FromDocument turns that into the caller's message. During play, BeforeFrame walks the steps
 * with next_, which only moves forward, and remembers the head step in force in head_; target_ and
 * reported_ belong to that step and are reset when another takes over. BeforeFrame has to run
 * before each frame, because it also lets go of the buttons tapped for the one before.
 */
#include "GazeScript.h"

#include "entities/EntityReference.h"
#include "input/CorvaleInputModule.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/serialization/Serialization.h"
#include "platform/world/Headset.h"
#include "platform/world/Scene.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <cmath>
#include <initializer_list>

namespace Corvale::Tools
{

namespace
{

using Engine::Json;

// A fault in the script's content, carrying the JSON path of the place.
struct ScriptError
{
    // Empty when the fault concerns the document as a whole; FromDocument then leaves the place
    // out of the message.
    std::string place;
    std::string message;
};

// Throws at the first key not in `known`, so a misspelt optional key such as "pich" is a fault
// instead of a silently ignored setting. Both callers check that `object` is a JSON object first.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> known, const std::string& place)
{
    for (const auto& [key, value] : object.items())
    {
        bool found = false;
        for (std::string_view name : known)
            found = found || key == name;
        if (!found)
            throw ScriptError{place, Engine::Format("unknown key \"{0}\"", key)};
    }
}

// The JSON path of `key` inside the object at `place` ("" for the document).
std::string Path(const std::string& place, std::string_view key)
{
    // Path("steps[2]", "at") gives "steps[2].at", while Path("", "headSpeed") gives "headSpeed"
    // with no leading dot.
    return place.empty() ? std::string(key) : place + "." + std::string(key);
}

// Reads a number between `low` and `high`, both included. The key must be present: callers test
// contains first, and optional keys are skipped there.
double Number(const Json& object, std::string_view key, const std::string& place, double low, double high)
{
    const Json& value = object.at(std::string(key));
    const std::string where = Path(place, key);
    if (!value.is_number())
        throw ScriptError{where, Engine::Format("expected a number, found {0}", Engine::DescribeJsonKind(value))};
    const double number = value.get<double>();
    // Written as a negated "inside" test so that a NaN, which fails both comparisons, is refused
    // as well; testing for "outside" would let it through.
    if (!(number >= low && number <= high))
        throw ScriptError{where, Engine::Format("{0} is outside {1} to {2}", number, low, high)};
    return number;
}

// Reads a string that must be present and not empty. An empty tag means "no tag" to
// FindEntityObject and ToJson, so it can't also be a value the script gives.
std::string Text(const Json& object, std::string_view key, const std::string& place)
{
    const Json& value = object.at(std::string(key));
    const std::string where = Path(place, key);
    if (!value.is_string())
        throw ScriptError{where, Engine::Format("expected a string, found {0}", Engine::DescribeJsonKind(value))};
    std::string text = value.get<std::string>();
    if (text.empty())
        throw ScriptError{where, "must not be empty"};
    return text;
}

// Game times and head speeds beyond these are typing mistakes, and would overflow nothing but
// read oddly in messages.
constexpr double MaxSeconds = 1e7;
constexpr double MaxSpeed = 1e6;

// Checks the shape of the step first (known keys, a time, exactly one action, no stray options)
// and only then reads the values of the chosen action. `headSpeed` is the speed for a step without
// its own.
GazeStep ReadStep(const Json& json, const std::string& place, float headSpeed)
{
    if (!json.is_object())
        throw ScriptError{place, Engine::Format("expected an object, found {0}", Engine::DescribeJsonKind(json))};
    CheckKeys(json, {"at", "yaw", "pitch", "lookAt", "tag", "speed", "trigger", "press"}, place);
    if (!json.contains("at"))
        throw ScriptError{place, "missing \"at\" (the step's game time in seconds)"};

    GazeStep step;
    step.at = Number(json, "at", place, 0, MaxSeconds);
    const bool turn = json.contains("yaw") || json.contains("pitch");
    const bool lookAt = json.contains("lookAt");
    const bool trigger = json.contains("trigger");
    const bool press = json.contains("press");
    // The flags add up as 0 or 1, and yaw and pitch share one flag: a step with both sums to 1 and
    // passes, "yaw" with "press" sums to 2, and a step with only "at" sums to 0.
    if (turn + lookAt + trigger + press != 1)
        throw ScriptError{place,
                          "expected exactly one action: \"yaw\"/\"pitch\", \"lookAt\", \"trigger\" or \"press\""};
    if (json.contains("tag") && !lookAt)
        throw ScriptError{Path(place, "tag"), "only a \"lookAt\" step takes a tag"};
    if (json.contains("speed") && (trigger || press))
        throw ScriptError{Path(place, "speed"), "only a head step (\"yaw\"/\"pitch\" or \"lookAt\") takes a speed"};

    // The fallback is settled here, so each step carries its own speed and playback needs no
    // script-wide value. The lower limit keeps out zero, with which the head would never move.
    step.speed = json.contains("speed") ? static_cast<float>(Number(json, "speed", place, 1e-3, MaxSpeed)) : headSpeed;
    if (turn)
    {
        // An axis that is left out keeps its default of 0: {"yaw": -30} means level at 30 degrees
        // to the left, not "keep the present pitch".
        step.kind = GazeStep::Kind::Turn;
        // The limit for seconds serves as a limit in degrees here, so headings beyond a full turn,
        // such as 370, are accepted. Pitch stops at straight up and straight down.
        if (json.contains("yaw"))
            step.yaw = static_cast<float>(Number(json, "yaw", place, -MaxSeconds, MaxSeconds));
        if (json.contains("pitch"))
            step.pitch = static_cast<float>(Number(json, "pitch", place, -90, 90));
    }
    else if (lookAt)
    {
        step.kind = GazeStep::Kind::LookAt;
        step.entity = Text(json, "lookAt", place);
        if (json.contains("tag"))
            step.tag = Text(json, "tag", place);
    }
    else if (trigger)
    {
        step.kind = GazeStep::Kind::Trigger;
        // A "trigger": false is refused instead of being read as a step that does nothing.
        if (json.at("trigger") != Json(true))
            throw ScriptError{Path(place, "trigger"), "expected true"};
    }
    else
    {
        step.kind = GazeStep::Kind::Press;
        step.button = Text(json, "press", place);
    }
    return step;
}

std::vector<GazeStep> ReadScript(const Json& document)
{
    if (!document.is_object())
        throw ScriptError{"",
                          Engine::Format("expected a script object, found {0}", Engine::DescribeJsonKind(document))};
    CheckKeys(document, {"headSpeed", "steps"}, "");
    // Read before the steps, because ReadStep hands this speed to each step that names none.
    const float headSpeed = document.contains("headSpeed")
                                ? static_cast<float>(Number(document, "headSpeed", "", 1e-3, MaxSpeed))
                                : HeadTurner::DefaultDegreesPerSecond;
    if (!document.contains("steps"))
        throw ScriptError{"", "missing \"steps\" (the list of timed steps)"};
    const Json& steps = document.at("steps");
    if (!steps.is_array())
        throw ScriptError{"steps", Engine::Format("expected an array, found {0}", Engine::DescribeJsonKind(steps))};

    std::vector<GazeStep> result;
    result.reserve(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        const std::string place = Engine::Format("steps[{0}]", i);
        GazeStep step = ReadStep(steps[i], place, headSpeed);
        // Equal times are allowed, and such steps run in the order written. A step at 1.2 after
        // one at 1.5 is refused, since BeforeFrame stops at the first step that is not due and
        // would hold the later one back.
        if (!result.empty() && step.at < result.back().at)
            throw ScriptError{Path(place, "at"), Engine::Format("{0} comes before the previous step's {1}: steps go in "
                                                                "time order",
                                                                step.at, result.back().at)};
        result.push_back(std::move(step));
    }
    return result;
}

// The index counts from zero, so messages during play name a step the same way as the JSON paths
// in load errors.
std::string StepName(const std::string& fileName, std::size_t index)
{
    return Engine::Format("{0}: steps[{1}]", fileName, index);
}

} // namespace

std::optional<GazeScript> GazeScript::Load(const std::filesystem::path& file, std::string& error)
{
    return FromDocument(Engine::ParseDocumentFile(file.string(), file.string(), error, Engine::MaxSmallFileBytes),
                        file.string(), error);
}

std::optional<GazeScript> GazeScript::Parse(std::string_view text, std::string_view fileName, std::string& error)
{
    return FromDocument(Engine::ParseDocument(text, fileName, error), fileName, error);
}

std::optional<GazeScript> GazeScript::FromDocument(const std::optional<Engine::Json>& document,
                                                   std::string_view fileName, std::string& error)
{
    // There was nothing to read, and `error` stays as the parsing call left it.
    if (!document)
        return std::nullopt;
    GazeScript script;
    // Printed in every message about the script.
    script.fileName_ = Engine::EscapedName(fileName);
    try
    {
        script.steps_ = ReadScript(*document);
    }
    catch (const ScriptError& fault)
    {
        // With a place this reads "walk.json: steps[1].at: ...", and without one "walk.json:
        // missing ...", so no empty field shows between the colons.
        error = Engine::Format("{0}: {1}{2}{3}", script.fileName_, fault.place, fault.place.empty() ? "" : ": ",
                               fault.message);
        return std::nullopt;
    }
    return script;
}

// Writes no headSpeed. A reader then falls back to the default speed, which is why only speeds
// that differ from that default need to be written.
Engine::Json GazeScript::ToJson() const
{
    Json steps = Json::array();
    for (const GazeStep& step : steps_)
    {
        Json json = {{"at", step.at}};
        switch (step.kind)
        {
        case GazeStep::Kind::Turn:
            json["yaw"] = step.yaw;
            json["pitch"] = step.pitch;
            break;
        case GazeStep::Kind::LookAt:
            json["lookAt"] = step.entity;
            if (!step.tag.empty())
                json["tag"] = step.tag;
            break;
        case GazeStep::Kind::Trigger:
            json["trigger"] = true;
            break;
        case GazeStep::Kind::Press:
            json["press"] = step.button;
            break;
        }
        // ReadStep refuses a speed on a trigger or press step, so one is written for head steps
        // only.
        const bool head = step.kind == GazeStep::Kind::Turn || step.kind == GazeStep::Kind::LookAt;
        if (head && step.speed != HeadTurner::DefaultDegreesPerSecond)
            json["speed"] = step.speed;
        steps.push_back(std::move(json));
    }
    return Json{{"steps", std::move(steps)}};
}

void GazeScript::BeforeFrame(Engine::World& world, double gameDelta)
{
    Engine::Headset& headset = world.GetHeadset();
    // Must come before the new taps: released afterwards, a button tapped for this frame would be
    // let go before the frame saw it.
    turner_.ReleaseTaps(headset);

    const double now = world.Clock().gameTime + gameDelta;
    // Takes the steps due by the end of the coming frame: at 1.49 s with a delta of 0.02, a step
    // at 1.5 starts now. If several are due at once, each tap is made, but only the last head step
    // takes hold.
    for (; next_ < steps_.size() && steps_[next_].at <= now; ++next_)
    {
        const GazeStep& step = steps_[next_];
        switch (step.kind)
        {
        case GazeStep::Kind::Turn:
        case GazeStep::Kind::LookAt:
            head_ = next_;
            // Forgets the previous step's object and lets the new step report its own problem
            // once.
            target_ = nullptr;
            reported_ = false;
            break;
        case GazeStep::Kind::Trigger:
        {
            const auto* input = Tarn::Corvale::Input::AppInputModule();
            if (input == nullptr || input->TriggerButton().empty())
                Engine::Log::Error(StepName(fileName_, next_) +
                                   ": no trigger to press: the application has no gaze input module with a trigger "
                                   "button");
            else
                turner_.Tap(headset, input->TriggerButton());
            break;
        }
        case GazeStep::Kind::Press:
            turner_.Tap(headset, step.button);
            break;
        }
    }

    // Until the first head step starts, the head pose is left alone.
    if (!head_)
        return;
    const GazeStep& step = steps_[*head_];
    if (step.kind == GazeStep::Kind::Turn)
    {
        // Repeated each frame even once the goal is reached, which is what holds the head there.
        turner_.TurnToward(headset, HeadTurner::FromYawPitch(step.yaw, step.pitch), gameDelta, step.speed);
        return;
    }
    Engine::Transform* view = HeadTurner::View(world);
    if (view == nullptr)
    {
        if (!reported_)
            Engine::Log::Error(StepName(fileName_, *head_) + ": there is no main camera to look from");
        reported_ = true;
        return;
    }
    Engine::SceneObject* target = ResolveTarget(world, *head_);
    if (target == nullptr)
        return;
    // The goal is worked out afresh from the present positions of view and target, so the head
    // follows either when it moves.
    turner_.TurnToward(headset, HeadTurner::Facing(*view, target->GetTransform().Position()), gameDelta, step.speed);
}

// Searches the scenes only while no live object is cached. As long as nothing is found the search
// is repeated each frame, so a target that loads later is picked up, and reported_ keeps the
// message from repeating.
Engine::SceneObject* GazeScript::ResolveTarget(Engine::World& world, std::size_t index)
{
    if (Engine::SceneObject* cached = target_.GetIfPresent())
        return cached;
    const GazeStep& step = steps_[index];
    std::string problem;
    Engine::SceneObject* found = FindEntityObject(world, step.entity, step.tag, problem);
    if (found == nullptr && !reported_)
        Engine::Log::Error(StepName(fileName_, index) + ": " + problem);
    reported_ = reported_ || found == nullptr;
    target_ = found;
    return found;
}

Engine::SceneObject* FindEntityObject(Engine::World& world, std::string_view entity, std::string_view tag,
                                      std::string& problem)
{
    using Tarn::Corvale::Data::Entities::EntityReference;
    // Tells the two failures apart: no object plays the entity at all, or some do but none has the
    // tag below it.
    bool named = false;
    for (const auto& scene : world.Scenes())
        for (Engine::SceneObject* root : scene->GetRootObjects())
            for (EntityReference* reference : root->GetComponentsInChildren<EntityReference>(true))
            {
                const auto* played = reference->GetEntity();
                if (played == nullptr || played->Name() != entity)
                    continue;
                if (tag.empty())
                    return &reference->GetSceneObject();
                named = true;
                // When this object has no such tag the loops carry on, so a second object that
                // plays the same entity can still supply it.
                for (auto* tagged :
                     reference->GetSceneObject().GetComponentsInChildren<Tarn::Corvale::Data::Tags::TagReference>(true))
                    for (const auto& carried : tagged->tags)
                        if (carried && carried->Name() == tag)
                            return &tagged->GetSceneObject();
            }
    problem = named ? Engine::Format("the entity '{0}' carries no tag '{1}'", entity, tag)
                    : Engine::Format("no scene object plays an entity named '{0}'", entity);
    return nullptr;
}

} // namespace Corvale::Tools
