#pragma once
// AudioListener: where sound is heard from. The mixer measures the distance and direction of a
// spatial audio source (AudioSource::SpatialBlend) from the world's current listener: the first live
// one (enabled, object active) by creation order. A listener has no settings; it stands for the ears
// on its scene object (forward ahead, right to the right). This stand-in hears nothing itself.

#include "platform/world/Component.h"

namespace Engine
{

class AudioListener : public Component
{
    TARN_OBJECT(AudioListener, Component, "HostkitEngine.AudioListener")

public:
    /// The first live listener of the current world by creation order; null when there is none.
    static AudioListener* Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
