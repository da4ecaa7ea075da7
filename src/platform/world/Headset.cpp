#include "platform/world/Headset.h"

#include "platform/core/Exceptions.h"
#include "platform/world/World.h"

#include <string>

namespace Engine
{

namespace
{

void CheckSize(const char* name, int value)
{
    if (value < 1)
        throw ArgumentOutOfRangeException(name, std::to_string(value), "A size in pixels must be at least 1.");
}

} // namespace

void Headset::BeginFrame() noexcept
{
    for (auto& [name, button] : buttons_)
    {
        button.downThisFrame = button.pressedSinceSample;
        button.upThisFrame = button.releasedSinceSample;
        // A press released again before the frame still counts as held for that one frame, so that
        // a frame that sees the press also sees the button down.
        button.heldThisFrame = button.held || button.pressedSinceSample;
        button.pressedSinceSample = false;
        button.releasedSinceSample = false;
    }
}

Quaternion Headset::HeadLocalRotation() const noexcept
{
    return recenterInverse_ * trackedRotation_;
}

void Headset::SetHeadLocalRotation(const Quaternion& rotation) noexcept
{
    trackedRotation_ = rotation.OrIdentity();
}

void Headset::Recenter() noexcept
{
    // Euler angles apply the yaw last, about the vertical: taking it off leaves pitch and roll as
    // they are. At the poles the whole turn about the vertical reads as yaw, which is what a
    // recentre while looking straight up or down should take.
    const float yaw = trackedRotation_.EulerAngles().y;
    recenterInverse_ = Quaternion::AngleAxis(-yaw, Vector3::Up());
    ++recenterCount_;
}

void Headset::SetEyeTextureSize(int width, int height)
{
    CheckSize("width", width);
    CheckSize("height", height);
    eyeTextureWidth_ = width;
    eyeTextureHeight_ = height;
}

void Headset::SetScreenSize(int width, int height)
{
    CheckSize("width", width);
    CheckSize("height", height);
    screenWidth_ = width;
    screenHeight_ = height;
}

void Headset::PressButton(std::string_view name)
{
    auto found = buttons_.find(name);
    if (found == buttons_.end())
        found = buttons_.emplace(std::string(name), Button{}).first;
    Button& button = found->second;
    if (button.held)
        return;
    button.held = true;
    button.pressedSinceSample = true;
}

void Headset::ReleaseButton(std::string_view name)
{
    const auto found = buttons_.find(name);
    if (found == buttons_.end() || !found->second.held)
        return;
    found->second.held = false;
    found->second.releasedSinceSample = true;
}

const Headset::Button* Headset::FindButton(std::string_view name) const noexcept
{
    const auto found = buttons_.find(name);
    return found == buttons_.end() ? nullptr : &found->second;
}

bool Headset::GetButton(std::string_view name) const noexcept
{
    const Button* button = FindButton(name);
    return button != nullptr && button->heldThisFrame;
}

bool Headset::GetButtonDown(std::string_view name) const noexcept
{
    const Button* button = FindButton(name);
    return button != nullptr && button->downThisFrame;
}

bool Headset::GetButtonUp(std::string_view name) const noexcept
{
    const Button* button = FindButton(name);
    return button != nullptr && button->upThisFrame;
}

int Screen::Width()
{
    return World::Current().GetHeadset().ScreenWidth();
}

int Screen::Height()
{
    return World::Current().GetHeadset().ScreenHeight();
}

} // namespace Engine
