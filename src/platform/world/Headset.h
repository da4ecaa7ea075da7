#pragma once
// The headset as the engine sees it, kept by the world: the head pose, whether stereo (headset)
// rendering is on, recentring, the eye texture and screen sizes, and the named input buttons.
// This stand-in is driven by scripts and tests: they set the head rotation and press buttons.
//
// The head pose reads as last set, relative to the yaw at the last recentre (pitch and roll stay
// relative to gravity). Buttons are sampled once per frame in BeginFrame(), which the world calls
// at the start of its time phase: a press or release made since the last sample shows in
// GetButtonDown / GetButtonUp for the whole of the frame that follows, and GetButton keeps one
// value for the whole frame.

#include "platform/math/Quaternion.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Engine
{

class Headset
{
public:
    /// Samples the buttons for the frame; the world calls it in its time phase.
    void BeginFrame() noexcept;

    bool StereoEnabled() const noexcept { return stereoEnabled_; }
    void SetStereoEnabled(bool enabled) noexcept { stereoEnabled_ = enabled; }

    /// The tracked head's rotation relative to the forward direction of the last recentre.
    Quaternion HeadLocalRotation() const noexcept;
    /// Sets the tracked head rotation (before recentring); an all-zero rotation is the identity.
    void SetHeadLocalRotation(const Quaternion& rotation) noexcept;

    /// Takes the head's current heading (its yaw) as the forward direction from now on.
    void Recenter() noexcept;
    /// How often recentring was asked for.
    int RecenterCount() const noexcept { return recenterCount_; }

    /// Pixel size of one eye's render target while stereo rendering is on (default 1440 x 1600).
    int EyeTextureWidth() const noexcept { return eyeTextureWidth_; }
    int EyeTextureHeight() const noexcept { return eyeTextureHeight_; }
    /// Throws ArgumentOutOfRangeException unless both are at least 1.
    void SetEyeTextureSize(int width, int height);

    /// Pixel size of the phone's screen (default 1920 x 1080).
    int ScreenWidth() const noexcept { return screenWidth_; }
    int ScreenHeight() const noexcept { return screenHeight_; }
    /// Throws ArgumentOutOfRangeException unless both are at least 1.
    void SetScreenSize(int width, int height);

    /// A press of a held button, or a release of one that is up, changes nothing.
    void PressButton(std::string_view name);
    void ReleaseButton(std::string_view name);
    /// Held during this frame (also for a press and release that both came since the last frame).
    /// Unknown names read as never pressed.
    bool GetButton(std::string_view name) const noexcept;
    /// Pressed since the frame before this one.
    bool GetButtonDown(std::string_view name) const noexcept;
    /// Released since the frame before this one.
    bool GetButtonUp(std::string_view name) const noexcept;

private:
    struct Button
    {
        bool held = false;
        bool pressedSinceSample = false;
        bool releasedSinceSample = false;
        bool heldThisFrame = false;
        bool downThisFrame = false;
        bool upThisFrame = false;
    };
    const Button* FindButton(std::string_view name) const noexcept;

    bool stereoEnabled_ = true;
    int recenterCount_ = 0;
    Quaternion trackedRotation_ = Quaternion::Identity();
    // Inverse of the heading taken at the last recentre.
    Quaternion recenterInverse_ = Quaternion::Identity();
    int eyeTextureWidth_ = 1440;
    int eyeTextureHeight_ = 1600;
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    std::map<std::string, Button, std::less<>> buttons_;
};

/// The current world's screen size in pixels; throws InvalidOperationException without a world.
struct Screen
{
    static int Width();
    static int Height();
};

} // namespace Engine
