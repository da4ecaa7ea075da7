/*
 * Runs one fade at a time by subscribing to the two events of the current source. PushInstruction
 * swaps source and instruction, ProcessFrame passes values on to the effects, and ClipCompleted
 * ends the fade. The source is a raw pointer, so its back reference listener_ matters: through it
 * a dying source reaches ForgetSource before the pointer can dangle. StopListening undoes both
 * directions of that link.
 */
#include "presentation/ScreenFadeController.h"

#include "platform/core/Exceptions.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::GFX
{

TARN_DEFINE_TYPE(ScreenFadeController)
{
    type.Field("effects", &ScreenFadeController::effects)
        .Field("OnInterrupted", &ScreenFadeController::OnInterrupted)
        .Field("OnFadeComplete", &ScreenFadeController::OnFadeComplete)
        .Method("SetEffectEnabled", &ScreenFadeController::SetEffectEnabled);
}

ScreenFadeController::~ScreenFadeController()
{
    // The listeners capture this object, so they must be gone before it is. After OnDestroy has
    // run, this finds no source and returns.
    StopListening();
}

void ScreenFadeController::PushInstruction(ScreenFadeSource* playable, const ScreenFadeInstruction& instruction)
{
    if (playable == nullptr)
        throw Engine::ArgumentNullException("playable");
    // A held fade has an instruction but no source, so this is false: the push enables the effects
    // again and fires no OnInterrupted.
    const bool fading = currentInstruction_ && currentPlayable_ != nullptr;
    // Must be read before StopListening clears the source pointer.
    const bool interrupted = fading && !currentPlayable_->IsFadeFinished();
    if (!fading)
        SetEffectEnabled(true);
    // Also a finished source that has not reported its completion yet: it must not end the new fade.
    StopListening();
    if (interrupted)
        OnInterrupted.Invoke();

    currentPlayable_ = playable;
    playable->listener_ = this;
    completeToken_ = playable->OnComplete.AddListener([this](bool persist) { ClipCompleted(persist); });
    frameToken_ = playable->OnProcessFrame.AddListener([this](float value) { ProcessFrame(value); });

    // Effects keep sharing the old instruction until the next ProcessFrame, so replacing the
    // pointer here doesn't destroy a material they may still draw.
    currentInstruction_ = std::make_shared<ScreenFadeInstruction>(instruction);
    currentInstruction_->Initialize();
}

void ScreenFadeController::ProcessFrame(float value)
{
    currentValue_ = value;
    for (const Engine::Ref<ScreenFadeEffect>& effect : effects)
        if (ScreenFadeEffect* present = effect.GetIfPresent())
            present->ProcessFrame(currentInstruction_, currentValue_);
}

void ScreenFadeController::ClipCompleted(bool persist)
{
    if (!persist)
    {
        SetEffectEnabled(false);
        currentInstruction_.reset();
    }
    // Comes before the hook because a handler may push the next fade at once; detaching afterwards
    // would cut off that new source.
    StopListening();
    OnFadeComplete.Invoke();
}

void ScreenFadeController::SetEffectEnabled(bool e)
{
    for (const Engine::Ref<ScreenFadeEffect>& effect : effects)
        if (ScreenFadeEffect* present = effect.GetIfPresent())
            present->SetEnabled(e);
}

void ScreenFadeController::OnDestroy()
{
    StopListening();
}

void ScreenFadeController::StopListening()
{
    if (currentPlayable_ == nullptr)
        return;
    currentPlayable_->OnComplete.RemoveListener(completeToken_);
    currentPlayable_->OnProcessFrame.RemoveListener(frameToken_);
    // Cleared only while it still names this controller, since a push to another controller
    // overwrites it.
    if (currentPlayable_->listener_.Get() == this)
        currentPlayable_->listener_.Reset();
    currentPlayable_ = nullptr;
    completeToken_ = {};
    frameToken_ = {};
}

void ScreenFadeController::ForgetSource(ScreenFadeSource& source)
{
    if (currentPlayable_ == &source)
        StopListening();
}

} // namespace Tarn::Corvale::GFX
