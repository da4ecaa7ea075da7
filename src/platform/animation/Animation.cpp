#include "platform/animation/Animation.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine
{

namespace
{

constexpr std::size_t NoPose = std::numeric_limits<std::size_t>::max();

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
    std::size_t pose = NoPose;
    switch (property.kind)
    {
    case AnimatedProperty::Kind::LocalPosition:
    case AnimatedProperty::Kind::LocalEulerAngles:
    case AnimatedProperty::Kind::LocalScale:
        pose = PoseFor(owner);
        channel.rest = poses_[pose].Read(property);
        break;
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
    poseOfChannel_.push_back(pose);
    return channels_.size() - 1;
}

std::size_t Animation::PoseFor(Transform& transform)
{
    for (std::size_t i = 0; i < poses_.size(); ++i)
        if (poses_[i].transform.GetIfPresent() == &transform)
            return i;
    Pose pose;
    pose.transform = transform;
    pose.euler = transform.LocalEulerAngles();
    poses_.push_back(pose);
    return poses_.size() - 1;
}

float Animation::Pose::Read(const AnimatedProperty& property) const
{
    const Transform& own = *transform;
    switch (property.kind)
    {
    case AnimatedProperty::Kind::LocalPosition:
        return own.LocalPosition()[property.component];
    case AnimatedProperty::Kind::LocalScale:
        return own.LocalScale()[property.component];
    default:
        return euler[property.component];
    }
}

void Animation::Pose::Set(const AnimatedProperty& property, float value)
{
    // The transform is read once per vector and frame; the Euler angles are kept here and need none
    // (a transform that is gone never comes back, and Write skips it).
    switch (property.kind)
    {
    case AnimatedProperty::Kind::LocalPosition:
        if (!positionSet)
        {
            const Transform* own = transform.GetIfPresent();
            if (own == nullptr)
                return;
            position = own->LocalPosition();
            positionSet = true;
        }
        position[property.component] = value;
        break;
    case AnimatedProperty::Kind::LocalScale:
        if (!scaleSet)
        {
            const Transform* own = transform.GetIfPresent();
            if (own == nullptr)
                return;
            scale = own->LocalScale();
            scaleSet = true;
        }
        scale[property.component] = value;
        break;
    default:
        euler[property.component] = value;
        eulerSet = true;
        break;
    }
}

void Animation::Pose::Write()
{
    if (!positionSet && !eulerSet && !scaleSet)
        return;
    if (Transform* own = transform.GetIfPresent())
    {
        if (positionSet)
            own->SetLocalPosition(position);
        if (eulerSet)
            own->SetLocalEulerAngles(euler);
        if (scaleSet)
            own->SetLocalScale(scale);
    }
    positionSet = eulerSet = scaleSet = false;
}

void Animation::RemoveClip(const AnimationClip& clip)
{
    std::erase_if(states_, [&clip](const auto& state) { return state->Clip() == &clip; });
}

AnimationState* Animation::GetState(std::string_view name) const
{
    for (const auto& state : states_)
        if (state->Name() == name)
            return state.get();
    return nullptr;
}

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
                StopState(state);
                return;
            }
        }
    }
    if (state.EffectiveWrapMode(*state.frameClip_) == WrapMode::Once)
    {
        const float length = state.frameClip_->Length();
        state.endsThisFrame_ = state.speed_ >= 0 ? state.time_ >= length : state.time_ <= 0;
    }
}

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

void Animation::SampleLayer(std::span<AnimationState* const> layerStates)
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
        const AnimationClip* clip = state->frameClip_;
        if (state->weight_ <= 0)
            continue;
        const float time = state->SampleTime(*clip);
        const float stateWeight = state->weight_;
        for (const AnimationState::Binding& binding : state->bindings_)
            if (binding.active)
            {
                Channel& channel = channels_[binding.channel];
                const float layerSum = shared ? channel.layerSum : stateWeight;
                // A layer whose weights on this property add up to more than is left shares what is left.
                const float share = layerSum > channel.left ? channel.left / layerSum : 1.0f;
                const float weight = stateWeight * share;
                channel.sum += weight * clip->Curves()[binding.curve].curve.Evaluate(time);
                channel.weight += weight;
                if (!shared)
                    channel.left -= std::min(layerSum, channel.left);
            }
    }
    if (shared)
        for (Channel& channel : channels_)
            channel.left -= std::min(channel.layerSum, channel.left);
}

void Animation::Apply(std::size_t index)
{
    Channel& channel = channels_[index];
    const float value = channel.sum + (1 - std::min(channel.weight, 1.0f)) * channel.rest;
    const AnimatedProperty& property = channel.property;
    switch (property.kind)
    {
    case AnimatedProperty::Kind::LocalPosition:
    case AnimatedProperty::Kind::LocalEulerAngles:
    case AnimatedProperty::Kind::LocalScale:
        poses_[poseOfChannel_[index]].Set(property, value);
        break;
    case AnimatedProperty::Kind::MaterialFloat:
    case AnimatedProperty::Kind::MaterialColor:
        if (Renderer* renderer = channel.renderer.GetIfPresent())
            if (Material* material = renderer->GetMaterial())
            {
                if (property.kind == AnimatedProperty::Kind::MaterialFloat)
                    material->SetFloat(property.propertyId, value);
                else
                {
                    Color color = material->GetColor(property.propertyId);
                    SetColorChannel(color, property.component, value);
                    material->SetColor(property.propertyId, color);
                }
            }
        break;
    case AnimatedProperty::Kind::RendererEnabled:
        if (Renderer* renderer = channel.renderer.GetIfPresent())
            renderer->SetEnabled(value >= 0.5f);
        break;
    }
}

void Animation::Sample(float deltaTime)
{
    bool playing = false;
    for (const auto& state : states_)
    {
        if (state->queued_ && !OthersPlayOnLayer(*state))
            Start(*state, true);
        // A state whose clip is gone is left out of the frame.
        state->frameClip_ = state->enabled_ ? state->Clip() : nullptr;
        if (state->frameClip_ != nullptr)
        {
            Advance(*state, deltaTime);
            playing |= state->enabled_;
        }
    }
    if (!playing)
        return;
    for (Channel& channel : channels_)
    {
        channel.sum = 0;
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
        SampleLayer(listed.subspan(first, end - first));
        first = end;
    }
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].weight > 0)
            Apply(i);
    for (Pose& pose : poses_)
        pose.Write();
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
    world_.RemovePhaseHandler(handler_);
}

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
        animations_[kept++] = std::move(animations_[i]);
    }
    animations_.resize(kept);
}

} // namespace Engine
