#pragma once
// GazeScript: a simulated user that follows a script of timed steps, for `corvale play --gaze FILE`.
//
//   { "headSpeed": 120,
//     "steps": [ { "at": 0,   "yaw": -30, "pitch": 10 },
//                { "at": 1.5, "lookAt": "Door", "tag": "Handle", "speed": 90 },
//                { "at": 4,   "trigger": true },
//                { "at": 6,   "press": "Cancel" } ] }
//
// Times are seconds of game time from the start of the run, in order. A head step (yaw/pitch, or
// lookAt an entity by name with an optional tag) turns the head at its speed (else the script's
// headSpeed, else 120 degrees per second) and holds until the next head step starts; a look-at
// step keeps facing its target as the target or the camera moves. "trigger" taps the gaze input
// module's trigger button, "press" taps a named button. See docs/CLI.md.
//
// The file is untrusted: every fault is reported with the file and the place (line and column for
// a syntax error, the step's JSON path otherwise). A look-at target that is not in the loaded scenes
// is reported once per step, naming the step; the head then rests until it appears.

#include "HeadTurner.h"

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/world/SceneObject.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class World;
}

namespace Corvale::Tools
{

struct GazeStep
{
    enum class Kind
    {
        Turn,
        LookAt,
        Trigger,
        Press,
    };

    Kind kind = Kind::Turn;
    /// Game time at which the step starts.
    double at = 0;
    /// Turn: the heading (degrees; yaw to the right, pitch upward).
    float yaw = 0;
    float pitch = 0;
    /// Turn and LookAt: head speed in degrees per second.
    float speed = HeadTurner::DefaultDegreesPerSecond;
    /// LookAt: the entity's name and, when not empty, the name of a tag below it.
    std::string entity;
    std::string tag;
    /// Press: the button's name.
    std::string button;
};

class GazeScript
{
public:
    /// Reads a script file; on failure returns nothing and sets `error` to a message naming the file
    /// and the place.
    static std::optional<GazeScript> Load(const std::filesystem::path& file, std::string& error);
    /// Parses script text; `fileName` is used in messages.
    static std::optional<GazeScript> Parse(std::string_view text, std::string_view fileName, std::string& error);

    const std::vector<GazeStep>& Steps() const noexcept { return steps_; }
    /// Adds a step at the end, for a user that writes its script as it plays; it must not start
    /// before the last step.
    void Append(GazeStep step) { steps_.push_back(std::move(step)); }
    /// The script as a document that Parse reads back to the same steps.
    Engine::Json ToJson() const;

    /// Runs the steps due by the coming frame and turns the head; call it before each frame, with
    /// the game time that frame will advance by.
    void BeforeFrame(Engine::World& world, double gameDelta);

private:
    static std::optional<GazeScript> FromDocument(const std::optional<Engine::Json>& document,
                                                  std::string_view fileName, std::string& error);
    // The target of the look-at step `index`, or null (reported once per step).
    Engine::SceneObject* ResolveTarget(Engine::World& world, std::size_t index);

    std::string fileName_;
    std::vector<GazeStep> steps_;

    std::size_t next_ = 0;
    // The head step that holds, or none.
    std::optional<std::size_t> head_;
    Engine::Ref<Engine::SceneObject> target_;
    bool reported_ = false;
    HeadTurner turner_;
};

/// The first scene object of the loaded scenes that plays the entity named `entity` (inactive ones
/// included, in scene and hierarchy order), or, with a tag name, the first object below it carrying
/// a tag of that name. On failure returns null and sets `problem`.
Engine::SceneObject* FindEntityObject(Engine::World& world, std::string_view entity, std::string_view tag,
                                      std::string& problem);

} // namespace Corvale::Tools
