#pragma once
// The headset as the engine sees it, kept by the world: whether stereo (headset) rendering is on,
// and recentring, which takes the current head orientation as the forward direction. The head
// pose itself and the eye texture size come with the gaze input.

namespace Engine
{

class Headset
{
public:
    /// Samples the head pose and the buttons for the frame; the world calls it in its time phase.
    void BeginFrame() noexcept {}

    bool StereoEnabled() const noexcept { return stereoEnabled_; }
    void SetStereoEnabled(bool enabled) noexcept { stereoEnabled_ = enabled; }

    void Recenter() noexcept { ++recenterCount_; }
    // How often recentring was asked for; the head pose applies it when it is sampled.
    int RecenterCount() const noexcept { return recenterCount_; }

private:
    bool stereoEnabled_ = true;
    int recenterCount_ = 0;
};

} // namespace Engine
