#pragma once
// Animation: the legacy (per-object, named-state) animation component. Clips are registered under
// names (AddClip) as AnimationStates; states are played, cross-faded, blended, queued and stopped
// by name, on numbered layers.
//
// Sampling. At the end of the Update phase (after every per-frame step) each live Animation
//   1. starts a queued state whose layer has no other state playing (it plays from the next frame's
//      advance on; see 2);
//   2. advances every playing state: time += delta time x speed (except at the first sampling after
//      it was started or restarted, which shows its start: a state played during the updates shows
//      its start pose in that frame), and moves fading weights toward their targets by delta time /
//      fade length (a state faded out to 0 by a cross-fade stops);
//   3. gives weights by layer, highest layer first, property by property: a layer whose playing
//      states' weights on a property add up to more than what is left of it shares what is left in
//      proportion; lower layers get the rest (so a layer limited to an arm leaves the legs alone);
//   4. poses every property a playing state drives: the weighted sum of the states' curve values,
//      plus the property's rest value (its value when the clip was added) for any weight short of
//      1. A property no playing state drives keeps whatever it has;
//   5. stops the states that reached their end with wrap mode Once (after posing their end).
// Wrap modes: Once stops at the end, ClampForever holds the last pose, Loop wraps, PingPong runs
// back and forth. A curve that drives any Euler angle of a transform sets its whole local rotation
// (the axes no state drives keep their values from when the clip was added).
//
// Sampling allocates nothing: states, channels and room for the sampling plan are made when clips
// are added.
//
// Persisted: `clip` (the default clip), `clips` (added under their names when created; the default
// clip is added too), `playAutomatically` (plays the default clip when created), `wrapMode`
// (the wrap mode of states made from `clips`).

#include "platform/animation/AnimationState.h"
#include "platform/core/Enum.h"
#include "platform/world/Component.h"
#include "platform/world/World.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine
{

class Renderer;

enum class PlayMode : std::int32_t
{
    StopSameLayer = 0,
    StopAll = 4,
};
TARN_ENUM(PlayMode, "HostkitEngine.PlayMode", StopSameLayer, StopAll)

enum class QueueMode : std::int32_t
{
    CompleteOthers = 0,
    PlayNow = 2,
};
TARN_ENUM(QueueMode, "HostkitEngine.QueueMode", CompleteOthers, PlayNow)

class Animation : public Component
{
    TARN_OBJECT(Animation, Component, "HostkitEngine.Animation")

public:
    /// Registers `clip` as the state `name` (layer 0, the clip's wrap mode, weight 0, stopped) and
    /// binds its curves to the object and its children; curves whose path names no child are left
    /// out. The same clip under a name it has already does nothing; another clip under a taken name
    /// replaces that state.
    AnimationState& AddClip(AnimationClip& clip, std::string_view name);
    /// Removes every state made from `clip`.
    void RemoveClip(const AnimationClip& clip);
    AnimationState* GetState(std::string_view name) const;
    /// Every state, in the order they were added.
    std::span<const std::unique_ptr<AnimationState>> States() const noexcept { return states_; }
    int GetClipCount() const noexcept { return static_cast<int>(states_.size()); }

    /// Plays the state at once with weight 1 (from its start unless it plays already) and stops the
    /// other states of its layer (or all others); false when there is no such state.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    /// Fades the state in to weight 1 over `fadeLength` seconds (starting it at its start when it was
    /// not playing) and fades the other states of its layer (or all) out, stopping them at 0. A fade
    /// length of 0 or less plays at once.
    void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    /// Fades the state's weight to `targetWeight` over `fadeLength` seconds, leaving the others alone.
    void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    /// CompleteOthers: plays the state once no other state of its layer plays (at once when none
    /// does). PlayNow: plays it at once.
    void PlayQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
    /// Stops the state and rewinds it; also drops it from the queue.
    void Stop(std::string_view name);
    void Stop();
    bool IsPlaying(std::string_view name) const;
    /// Any state plays.
    bool IsPlaying() const;

    AnimationClip* DefaultClip() const noexcept { return clip_.GetIfPresent(); }
    void SetDefaultClip(AnimationClip* clip) { clip_ = clip; }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    friend class AnimationSampling;

    enum class Target : std::uint8_t
    {
        Transform,
        Renderer,
    };
    // One animated property of one object, shared by every state that drives it.
    struct Channel
    {
        Ref<Transform> transform;
        Ref<Renderer> renderer;
        AnimatedProperty property;
        // For a transform property: its pose in poses_ and its slot there.
        std::uint32_t pose = 0;
        std::uint8_t slot = 0;
        float rest = 0;
        // This frame's weighted sum of the curve values; then, worked out while the plan is made,
        // the weight given, the weight left for lower layers and the current layer's weights on the
        // property.
        float sum = 0;
        float weight = 0;
        float left = 1;
        float layerSum = 0;
    };
    // The local pose of one animated transform: its channels set slots of the local position, Euler
    // angles and scale (slot = 3 x vector + component), and Write sets each vector they touched once
    // per frame, the components no channel set keeping the transform's values. The Euler angles are
    // kept here, not read back from the rotation, so the axes no channel drives keep their values.
    // A vector that already has the posed value, bit for bit, is not set again, so a held pose neither
    // moves the transform's change stamp (which the physics caches watch) nor converts its angles.
    struct Pose
    {
        static constexpr int EulerSlot = 3;

        Ref<Transform> transform;
        std::array<float, 9> values{};
        // The slots set this frame, one bit each.
        std::uint16_t setSlots = 0;
        // The angles last converted and the rotation they gave, while that rotation is the transform's.
        bool rotationWritten = false;
        Vector3 writtenAngles;
        Quaternion writtenRotation;

        void Set(std::uint8_t slot, float value) noexcept
        {
            values[slot] = value;
            setSlots = static_cast<std::uint16_t>(setSlots | 1u << slot);
        }
        void Write();
        // `current` with the slots set this frame from `first` on.
        Vector3 Merged(Vector3 current, int first) const noexcept
        {
            const unsigned set = setSlots >> first;
            if ((set & 1u) != 0)
                current.x = values[first];
            if ((set & 2u) != 0)
                current.y = values[first + 1];
            if ((set & 4u) != 0)
                current.z = values[first + 2];
            return current;
        }
    };

    void Bind(AnimationState& state);
    // Makes room for the plan of every state and marks it stale.
    void ReservePlan();
    std::size_t ChannelFor(Transform& owner, const AnimatedProperty& property);
    std::size_t PoseFor(Transform& transform);
    void Start(AnimationState& state, bool rewind);
    void StopState(AnimationState& state);
    void FadeTo(AnimationState& state, float target, float fadeLength, bool stopWhenFaded);
    bool OthersPlayOnLayer(const AnimationState& state) const;
    void Sample(float deltaTime);
    void Advance(AnimationState& state, float deltaTime);
    // Lists the states that play this frame in frameStates_, highest layer first.
    void ListFrameStates();
    // Makes the plan from the weights of this frame's playing states.
    void BuildPlan();
    // Plans the playing states of one layer, in the order they were added.
    void PlanLayer(std::span<AnimationState* const> layerStates);
    static void ApplyToRenderer(const Channel& channel, float value);

    Ref<AnimationClip> clip_;
    std::vector<Ref<AnimationClip>> clips_;
    bool playAutomatically_ = true;
    WrapMode wrapMode_ = WrapMode::Default;

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Channel> channels_;
    std::vector<Pose> poses_;
    // This frame's playing states, highest layer first and in their order within a layer; room for
    // every state is made when clips are added.
    std::vector<AnimationState*> frameStates_;
    bool listed_ = false;

    // The sampling plan: which curve of which playing state adds to which channel with what weight,
    // in blending order, and what each posed channel adds for its rest value. The weights depend only
    // on which states play, their weights and layers and their bindings, so the plan is kept while
    // those stay as they were (PlanKey, one per state) and made again when any changes, as it does in
    // every frame of a fade. Channels and poses stay where they are while the plan holds: only adding
    // a clip adds them, and that makes the plan stale.
    struct PlanTerm
    {
        const AnimationState* state = nullptr;
        Channel* channel = nullptr;
        std::uint32_t curve = 0;
        float weight = 0;
    };
    struct PlanOutput
    {
        const Channel* channel = nullptr;
        // The channel's pose for a transform property, otherwise null.
        Pose* pose = nullptr;
        float restTerm = 0;
    };
    struct PlanKey
    {
        const AnimationState* state = nullptr;
        std::uint64_t bindingsStamp = 0;
        bool plays = false;
        int layer = 0;
        float weight = 0;

        bool operator==(const PlanKey&) const = default;
    };
    std::vector<PlanTerm> planTerms_;
    std::vector<PlanOutput> planOutputs_;
    std::vector<PlanKey> planKeys_;
    bool planStale_ = true;
};

// The world's list of live Animation components, sampled at the end of the Update phase.
class AnimationSampling final : public WorldService
{
public:
    explicit AnimationSampling(World& world);
    ~AnimationSampling() override;

private:
    friend class Animation;
    void SampleAll();

    World& world_;
    World::HandlerId handler_;
    std::vector<Ref<Animation>> animations_;
};

} // namespace Engine
