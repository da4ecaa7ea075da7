/*
 * Turns clips into named states and blends the playing ones into transforms, materials and
 * renderers. AddClip binds a clip's curves to channels, one per animated property, shared by the
 * states that drive it. Play, CrossFade, Blend and PlayQueued change only the states; nothing is
 * posed until AnimationSampling calls Sample on the components that OnEnable listed. The plan
 * holds raw pointers to states, channels and poses, so code that adds or removes one of these must
 * call ReservePlan before the next Sample.
 */
#include "platform/animation/Animation.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine
{

namespace
{

// Channel numbers follow "rgba" in AnimatedProperty::Parse: 0 is red, 3 is alpha. Any other number
// also reads alpha.
float ColorChannel(const Color& color, int channel)
{
    switch (channel)
    {
    case 0:
        return color.r;
    case 1:
        return color.g;
    case 2:
        return color.b;
    default:
        return color.a;
    }
}

void SetColorChannel(Color& color, int channel, float value)
{
    switch (channel)
    {
    case 0:
        color.r = value;
        break;
    case 1:
        color.g = value;
        break;
    case 2:
        color.b = value;
        break;
    default:
        color.a = value;
        break;
    }
}

// Bit for bit, so a change between 0 and -0 counts and NaN equals itself.
template <class Floats> bool SameBits(const Floats& a, const Floats& b)
{
    static_assert(sizeof(Floats) % sizeof(float) == 0 && alignof(Floats) == alignof(float), "floats, no padding");
    return std::memcmp(&a, &b, sizeof(Floats)) == 0;
}

} // namespace

TARN_DEFINE_TYPE(Animation)
{
    type.Field("clip", &Animation::clip_)
        .Field("clips", &Animation::clips_)
        .Field("playAutomatically", &Animation::playAutomatically_)
        .Field("wrapMode", &Animation::wrapMode_);
}

void Animation::OnCreate()
{
    // A clip listed twice keeps its one state. Of two different clips with the same name, the
    // later replaces the earlier, since AddClip works by name.
    for (const Ref<AnimationClip>& listed : clips_)
        if (AnimationClip* clip = listed.GetIfPresent())
            AddClip(*clip, clip->Name()).SetWrapMode(wrapMode_);
    AnimationClip* defaultClip = clip_.GetIfPresent();
    if (defaultClip == nullptr)
        return;
    if (GetState(defaultClip->Name()) == nullptr)
        AddClip(*defaultClip, defaultClip->Name()).SetWrapMode(wrapMode_);
    if (playAutomatically_)
        Play(defaultClip->Name());
}

void Animation::OnEnable()
{
    // The flag stays set after disabling until SampleAll drops the entry, so switching off and on
    // between two samplings does not list the component twice.
    if (listed_)
        return;
    listed_ = true;
    World::Current().Service<AnimationSampling>().animations_.emplace_back(*this);
}

AnimationState& Animation::AddClip(AnimationClip& clip, std::string_view name)
{
    if (AnimationState* existing = GetState(name))
    {
        if (existing->Clip() == &clip)
            return *existing;
        std::erase_if(states_, [existing](const auto& state) { return state.get() == existing; });
    }
    states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(std::string(name), clip)));
    AnimationState& state = *states_.back();
    frameStates_.reserve(states_.size());
    Bind(state);
    ReservePlan();
    return state;
}

void Animation::Bind(AnimationState& state)
{
    const AnimationClip& clip = *state.Clip();
    Transform& own = GetTransform();
    for (std::size_t i = 0; i < clip.Curves().size(); ++i)
    {
        const AnimationClip::CurveBinding& curve = clip.Curves()[i];
        if (!curve.target)
            continue;
        Transform* owner = curve.path.empty() ? &own : own.Find(curve.path);
        if (owner == nullptr)
        {
            Log::Warning(Format("Animation '{0}': clip '{1}' animates '{2}', which is not below it; the curve is "
                                "left out.",
                                Name(), clip.Name(), curve.path),
                         this);
            continue;
        }
        // ChannelFor relies on this check: it uses the renderer of a non-transform property
        // without testing it for null.
        if (!curve.target->OnTransform() && owner->GetComponent<Renderer>() == nullptr)
        {
            Log::Warning(Format("Animation '{0}': clip '{1}' animates '{2}' of '{3}', which has no renderer; the "
                                "curve is left out.",
                                Name(), clip.Name(), curve.property, owner->Name()),
                         this);
            continue;
        }
        state.bindings_.push_back({i, ChannelFor(*owner, *curve.target), Ref<Transform>(*owner), true});
    }
    state.UpdateActiveBindings();
}

// Finds the channel for this property of this object, or makes one. States must share it because
// layer weights are summed per channel; two channels for one property would overwrite each other's
// blend.
std::size_t Animation::ChannelFor(Transform& owner, const AnimatedProperty& property)
{
    Renderer* renderer = property.OnTransform() ? nullptr : owner.GetComponent<Renderer>();
    for (std::size_t i = 0; i < channels_.size(); ++i)
    {
        const Channel& channel = channels_[i];
        const bool sameObject = property.OnTransform() ? channel.transform.GetIfPresent() == &owner
                                                       : channel.renderer.GetIfPresent() == renderer;
        if (sameObject && channel.property.kind == property.kind && channel.property.component == property.component &&
            channel.property.propertyId == property.propertyId)
            return i;
    }
    Channel channel;
    channel.property = property;
    switch (property.kind)
    {
    case AnimatedProperty::Kind::LocalPosition:
    case AnimatedProperty::Kind::LocalEulerAngles:
    case AnimatedProperty::Kind::LocalScale:
    {
        channel.pose = static_cast<std::uint32_t>(PoseFor(owner));
        // Three slots per vector, in the order position, angles, scale. For localEulerAngles.y
        // that is 3 x 1 + 1 = 4, one past EulerSlot. The masks in Write and the first slots given
        // to Merged depend on this order and on the values of Kind.
        channel.slot = static_cast<std::uint8_t>(3 * static_cast<int>(property.kind) + property.component);
        const Pose& pose = poses_[channel.pose];
        // Position and scale are read from the transform now. Angles come from the pose: no
        // channel has set this slot yet, so it still holds the angle read when the pose was made,
        // even if another clip has turned the transform since.
        channel.rest = property.kind == AnimatedProperty::Kind::LocalPosition
                           ? owner.LocalPosition()[property.component]
                       : property.kind == AnimatedProperty::Kind::LocalScale ? owner.LocalScale()[property.component]
                                                                             : pose.values[channel.slot];
        break;
    }
    case AnimatedProperty::Kind::MaterialFloat:
    case AnimatedProperty::Kind::MaterialColor:
        if (const Material* material = renderer->SharedMaterial())
            channel.rest = property.kind == AnimatedProperty::Kind::MaterialFloat
                               ? material->GetFloat(property.propertyId)
                               : ColorChannel(material->GetColor(property.propertyId), property.component);
        break;
    case AnimatedProperty::Kind::RendererEnabled:
        channel.rest = renderer->Enabled() ? 1.0f : 0.0f;
        break;
    }
    if (property.OnTransform())
        channel.transform = owner;
    else
        channel.renderer = renderer;
    channels_.push_back(std::move(channel));
    return channels_.size() - 1;
}

// Gives each transform one pose, capturing its angles when the pose is made. Callers get an index,
// not a pointer, because poses_ can move when it grows.
std::size_t Animation::PoseFor(Transform& transform)
{
    for (std::size_t i = 0; i < poses_.size(); ++i)
        if (poses_[i].transform.GetIfPresent() == &transform)
            return i;
    Pose pose;
    pose.transform = transform;
    const Vector3 euler = transform.LocalEulerAngles();
    pose.values[Pose::EulerSlot] = euler.x;
    pose.values[Pose::EulerSlot + 1] = euler.y;
    pose.values[Pose::EulerSlot + 2] = euler.z;
    poses_.push_back(pose);
    return poses_.size() - 1;
}

void Animation::Pose::Write()
{
    if (setSlots == 0)
        return;
    // A transform that is gone never comes back; its pose is dropped.
    if (Transform* own = transform.GetIfPresent())
    {
        constexpr std::uint16_t positionSlots = 0007, eulerSlots = 0070, scaleSlots = 0700;
        if ((setSlots & positionSlots) != 0)
        {
            const Vector3 current = own->LocalPosition();
            const Vector3 posed = Merged(current, 0);
            if (!SameBits(posed, current))
                own->SetLocalPosition(posed);
        }
        if ((setSlots & eulerSlots) != 0)
        {
            const Vector3 angles{values[EulerSlot], values[EulerSlot + 1], values[EulerSlot + 2]};
            // The conversion is skipped only when the angles are the last ones written and the
            // transform still has the rotation they gave. If something else turned it since, the
            // angles are applied again.
            if (!(rotationWritten && SameBits(angles, writtenAngles) &&
                  SameBits(own->LocalRotation(), writtenRotation)))
            {
                own->SetLocalEulerAngles(angles);
                rotationWritten = true;
                writtenAngles = angles;
                writtenRotation = own->LocalRotation();
            }
        }
        if ((setSlots & scaleSlots) != 0)
        {
            const Vector3 current = own->LocalScale();
            const Vector3 posed = Merged(current, 6);
            if (!SameBits(posed, current))
                own->SetLocalScale(posed);
        }
    }
    setSlots = 0;
}

// Channels and poses outlive the clip, so a clip added later that drives the same property of the
// same object finds the old channel, with the rest value captured first.
void Animation::RemoveClip(const AnimationClip& clip)
{
    std::erase_if(states_, [&clip](const auto& state) { return state->Clip() == &clip; });
    ReservePlan();
}

void Animation::ReservePlan()
{
    std::size_t bindings = 0;
    for (const auto& state : states_)
        bindings += state->bindings_.size();
    // A plan has at most one term per binding and one output per channel, so BuildPlan stays
    // within this room. planKeys_ needs its full size because Sample indexes it by state.
    planTerms_.reserve(bindings);
    planOutputs_.reserve(channels_.size());
    planKeys_.resize(states_.size());
    planStale_ = true;
}

AnimationState* Animation::GetState(std::string_view name) const
{
    for (const auto& state : states_)
        if (state->Name() == name)
            return state.get();
    return nullptr;
}

// Starts at full weight; CrossFade and Blend set it to 0 afterwards to fade in. Clearing fading_
// cancels a fade-out that would otherwise stop the state. fresh_ is set without a rewind too, so a
// state already playing holds its time at the next sampling.
void Animation::Start(AnimationState& state, bool rewind)
{
    state.enabled_ = true;
    if (rewind)
        state.time_ = 0;
    state.weight_ = 1;
    state.fading_ = false;
    state.queued_ = false;
    state.endsThisFrame_ = false;
    state.fresh_ = true;
}

void Animation::StopState(AnimationState& state)
{
    state.enabled_ = false;
    state.time_ = 0;
    state.fading_ = false;
    state.queued_ = false;
    state.endsThisFrame_ = false;
}

bool Animation::OthersPlayOnLayer(const AnimationState& state) const
{
    for (const auto& other : states_)
        if (other.get() != &state && other->enabled_ && other->layer_ == state.layer_)
            return true;
    return false;
}

bool Animation::Play(std::string_view name, PlayMode mode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
        return false;
    for (const auto& other : states_)
        if (other.get() != state && other->enabled_ && (mode == PlayMode::StopAll || other->layer_ == state->layer_))
            StopState(*other);
    Start(*state, !state->enabled_);
    return true;
}

// The rate comes from the distance still to go, so the fade takes fadeLength from whatever weight
// it starts at: 0.25 to 1 over 0.3 seconds is 0.75 / 0.3 = 2.5 per second. fadeLength must be
// above 0; CrossFade and Blend check that.
void Animation::FadeTo(AnimationState& state, float target, float fadeLength, bool stopWhenFaded)
{
    state.fading_ = true;
    state.fadeTarget_ = target;
    state.fadeRate_ = std::abs(target - state.weight_) / fadeLength;
    state.stopWhenFaded_ = stopWhenFaded;
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
        return;
    // The negated test also sends NaN here, so it does not reach FadeTo.
    if (!(fadeLength > 0))
    {
        Play(name, mode);
        return;
    }
    for (const auto& other : states_)
        if (other.get() != state && other->enabled_ && (mode == PlayMode::StopAll || other->layer_ == state->layer_))
            FadeTo(*other, 0, fadeLength, true);
    if (!state->enabled_)
    {
        Start(*state, true);
        state->weight_ = 0;
    }
    FadeTo(*state, 1, fadeLength, false);
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
        return;
    if (!state->enabled_)
    {
        Start(*state, true);
        state->weight_ = 0;
    }
    // A state blended to 0 goes on playing at weight 0: it still counts for OthersPlayOnLayer and
    // holds back queued states until it ends or is stopped.
    if (fadeLength > 0)
        FadeTo(*state, targetWeight, fadeLength, false);
    else
    {
        state->weight_ = targetWeight;
        state->fading_ = false;
    }
}

void Animation::PlayQueued(std::string_view name, QueueMode mode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
        return;
    if (mode == QueueMode::PlayNow || !OthersPlayOnLayer(*state))
        Play(name);
    else
        state->queued_ = true;
}

void Animation::Stop(std::string_view name)
{
    if (AnimationState* state = GetState(name))
        StopState(*state);
}

void Animation::Stop()
{
    for (const auto& state : states_)
        StopState(*state);
}

bool Animation::IsPlaying(std::string_view name) const
{
    const AnimationState* state = GetState(name);
    return state != nullptr && state->enabled_;
}

bool Animation::IsPlaying() const
{
    return std::any_of(states_.begin(), states_.end(), [](const auto& state) { return state->enabled_; });
}

void Animation::Advance(AnimationState& state, float deltaTime)
{
    if (state.fresh_)
        state.fresh_ = false;
    else
        state.time_ += deltaTime * state.speed_;
    if (state.fading_)
    {
        // The last step lands on the target instead of passing it. At 2.5 per second and a delta
        // of 0.2 the step is 0.5: the weight goes from 0.25 to 0.75, then the gap of 0.25 is
        // within a step and it becomes 1.
        const float step = state.fadeRate_ * deltaTime;
        const float gap = state.fadeTarget_ - state.weight_;
        if (std::abs(gap) > step)
            state.weight_ += gap > 0 ? step : -step;
        else
        {
            state.weight_ = state.fadeTarget_;
            state.fading_ = false;
            if (state.stopWhenFaded_ && state.weight_ <= 0)
            {
                // The state drops out of this frame before the end check. frameClip_ stays set, so
                // later steps must test enabled_ as well.
                StopState(state);
                return;
            }
        }
    }
    if (state.EffectiveWrapMode(*state.frameClip_) == WrapMode::Once)
    {
        const float length = state.frameClip_->Length();
        // Playing backwards ends at 0, not at the length. The state is only marked here, as its
        // last pose is still to be applied.
        state.endsThisFrame_ = state.speed_ >= 0 ? state.time_ >= length : state.time_ <= 0;
    }
}

// Sorts by insertion while listing. States on layers 0, 2, 1, 2 come out as 2, 2, 1, 0; BuildPlan
// needs equal layers side by side and the highest first.
void Animation::ListFrameStates()
{
    frameStates_.clear();
    for (const auto& state : states_)
        if (state->frameClip_ != nullptr && state->enabled_)
        {
            // Moved up past the states of lower layers only, so equal layers keep their order.
            frameStates_.push_back(state.get());
            for (std::size_t i = frameStates_.size() - 1; i > 0 && frameStates_[i - 1]->layer_ < state->layer_; --i)
                std::swap(frameStates_[i - 1], frameStates_[i]);
        }
}

// Gives each binding its share of what higher layers left on its channel. Two states at 0.75 sum
// to 1.5; with 1 left, the share is 1 / 1.5, so each gets 0.5 and lower layers get nothing. If
// they sum to 0.5, the weights are used as they are and 0.5 is left. States at weight 0 or less
// are skipped, which keeps the divisor above 0.
void Animation::PlanLayer(std::span<AnimationState* const> layerStates)
{
    // With one playing state on the layer its weight on each property is the layer's; with more,
    // their sums are needed first.
    const bool shared = layerStates.size() > 1;
    if (shared)
    {
        for (Channel& channel : channels_)
            channel.layerSum = 0;
        for (const AnimationState* state : layerStates)
            if (state->weight_ > 0)
                for (const AnimationState::Binding& binding : state->bindings_)
                    if (binding.active)
                        channels_[binding.channel].layerSum += state->weight_;
    }
    for (const AnimationState* state : layerStates)
    {
        if (state->weight_ <= 0)
            continue;
        const float stateWeight = state->weight_;
        for (const AnimationState::Binding& binding : state->bindings_)
            if (binding.active)
            {
                Channel& channel = channels_[binding.channel];
                const float layerSum = shared ? channel.layerSum : stateWeight;
                // A layer whose weights on this property add up to more than is left shares what is left.
                const float share = layerSum > channel.left ? channel.left / layerSum : 1.0f;
                const float weight = stateWeight * share;
                planTerms_.push_back({state, &channel, static_cast<std::uint32_t>(binding.curve), weight});
                channel.weight += weight;
                // A lone state takes its weight off at once. With several, each must see the same
                // amount left, so the subtraction waits until all of them have their share.
                if (!shared)
                    channel.left -= std::min(layerSum, channel.left);
            }
    }
    if (shared)
        for (Channel& channel : channels_)
            channel.left -= std::min(channel.layerSum, channel.left);
}

void Animation::BuildPlan()
{
    planTerms_.clear();
    planOutputs_.clear();
    for (Channel& channel : channels_)
    {
        channel.weight = 0;
        channel.left = 1;
    }
    ListFrameStates();
    const std::span<AnimationState* const> listed(frameStates_);
    for (std::size_t first = 0; first < listed.size();)
    {
        std::size_t end = first + 1;
        while (end < listed.size() && listed[end]->layer_ == listed[first]->layer_)
            ++end;
        PlanLayer(listed.subspan(first, end - first));
        first = end;
    }
    // A channel given no weight gets no output and so keeps its current value. Otherwise the rest
    // value fills the gap: weight 0.25 with rest 4 adds 0.75 x 4 = 3. The min stops a weight
    // rounded above 1 from making the term negative.
    for (const Channel& channel : channels_)
        if (channel.weight > 0)
            planOutputs_.push_back({&channel, channel.property.OnTransform() ? &poses_[channel.pose] : nullptr,
                                    (1 - std::min(channel.weight, 1.0f)) * channel.rest});
}

void Animation::ApplyToRenderer(const Channel& channel, float value)
{
    const AnimatedProperty& property = channel.property;
    Renderer* renderer = channel.renderer.GetIfPresent();
    if (renderer == nullptr)
        return;
    if (property.kind == AnimatedProperty::Kind::RendererEnabled)
    {
        renderer->SetEnabled(value >= 0.5f);
        return;
    }
    Material* material = renderer->GetMaterial();
    if (material == nullptr)
        return;
    if (property.kind == AnimatedProperty::Kind::MaterialFloat)
        material->SetFloat(property.propertyId, value);
    else
    {
        // The whole colour is read back so that components written by other channels this frame
        // are kept.
        Color color = material->GetColor(property.propertyId);
        SetColorChannel(color, property.component, value);
        material->SetColor(property.propertyId, color);
    }
}

void Animation::Sample(float deltaTime)
{
    bool playing = false;
    // A state reached its end with wrap mode Once (only set by this frame's advance).
    bool ending = false;
    for (std::size_t i = 0; i < states_.size(); ++i)
    {
        AnimationState& state = *states_[i];
        // States are visited in the order they were added, so of several queued on one layer the
        // first added starts and holds the others back, whatever the order of the PlayQueued
        // calls.
        if (state.queued_ && !OthersPlayOnLayer(state))
            Start(state, true);
        // A state whose clip is gone is left out of the frame.
        state.frameClip_ = state.enabled_ ? state.Clip() : nullptr;
        if (state.frameClip_ != nullptr)
        {
            Advance(state, deltaTime);
            ending |= state.endsThisFrame_;
        }
        const bool plays = state.frameClip_ != nullptr && state.enabled_;
        if (plays)
            state.frameTime_ = state.SampleTime(*state.frameClip_);
        playing |= plays;
        // A stopped state's layer and weight count as 0, so changing them leaves the plan valid.
        // Time and speed are not in the key because they affect only where curves are read.
        const PlanKey key{&state, state.bindingsStamp_, plays, plays ? state.layer_ : 0, plays ? state.weight_ : 0};
        if (!(planKeys_[i] == key))
        {
            planKeys_[i] = key;
            planStale_ = true;
        }
    }
    if (!playing)
        return;
    if (planStale_)
    {
        BuildPlan();
        planStale_ = false;
    }
    for (Channel& channel : channels_)
        channel.sum = 0;
    for (const PlanTerm& term : planTerms_)
        term.channel->sum +=
            term.weight * term.state->frameClip_->Curves()[term.curve].curve.Evaluate(term.state->frameTime_);
    for (const PlanOutput& output : planOutputs_)
    {
        const Channel& channel = *output.channel;
        const float value = channel.sum + output.restTerm;
        if (output.pose != nullptr)
            output.pose->Set(channel.slot, value);
        else
            ApplyToRenderer(channel, value);
    }
    for (Pose& pose : poses_)
        pose.Write();
    // Stopping rewinds a state to 0, so it has to wait until the end has been posed.
    if (ending)
        for (const auto& state : states_)
            if (state->endsThisFrame_)
                StopState(*state);
}

// ---------------------------------------------------------------------------------------------

AnimationSampling::AnimationSampling(World& world)
    : world_(world), handler_(world.AddPhaseHandler(FramePhase::Update, [this] { SampleAll(); }))
{
}

AnimationSampling::~AnimationSampling()
{
    // The handler captures this, so it must be gone before the service is.
    world_.RemovePhaseHandler(handler_);
}

// Samples the live components and, in the same pass, closes the gaps left by dead or disabled
// ones, keeping the order. With A, B, C and B disabled, C moves to index 1 and the list shrinks to
// 2.
void AnimationSampling::SampleAll()
{
    const auto deltaTime = static_cast<float>(world_.Clock().deltaTime);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < animations_.size(); ++i)
    {
        Animation* animation = animations_[i].GetIfPresent();
        if (animation == nullptr || !animation->IsActiveAndEnabled())
        {
            if (animation != nullptr)
                animation->listed_ = false;
            continue;
        }
        animation->Sample(deltaTime);
        if (kept != i)
            animations_[kept] = std::move(animations_[i]);
        ++kept;
    }
    animations_.resize(kept);
}

} // namespace Engine
