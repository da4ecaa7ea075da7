#pragma once
// Developer overlays that print transform, camera, frame-rate and light-map data into a text widget
// on their object. Each is a DebugOverlay, so a host can read what the live overlays show
// (`corvale play --overlays`). Numbers marked N3 have three decimals and group separators.
// Namespace Tarn::Corvale::UI.
//
//   WriteTransformUI         "<prepend> :\nX .. | Y .. | Z ..\nH .. | P .. | R .." of a transform
//   WriteTransformDeltaUI    the head's offset from the neck, in the world (W) and in the neck's own
//                            space (L), each with its length
//   WriteCameraPropertiesUI  field of view, aspect and clip planes of a left and a right eye camera
//   FPS                      frames per second of real time, smoothed over about half a second
//   LightmapDebug            light-map count, frame count and one renderer's light map, cycling it
//                            through every light map every 3 s
//
// The first three, and FPS, need the text widget; without it they disable themselves.

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"

#include <string>

namespace Tarn::Corvale::UI
{

class DebugOverlay : public Engine::Component
{
    TARN_OBJECT(DebugOverlay, Engine::Component, "Tarn.Corvale.UI.DebugOverlay")

public:
    /// What the overlay shows now; null without a text widget.
    virtual const Engine::Text* OverlayText() const = 0;
};

class WriteTransformUI : public DebugOverlay
{
    TARN_OBJECT(WriteTransformUI, DebugOverlay, "Tarn.Corvale.UI.WriteTransformUI")

public:
    const Engine::Text* OverlayText() const override { return _text.GetIfPresent(); }

protected:
    void OnUpdate() override;

private:
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::Transform> _which;
    std::string _prepend;
};

class WriteTransformDeltaUI : public DebugOverlay
{
    TARN_OBJECT(WriteTransformDeltaUI, DebugOverlay, "Tarn.Corvale.UI.WriteTransformDeltaUI")

public:
    const Engine::Text* OverlayText() const override { return _text.GetIfPresent(); }
    /// For overlays built in code; the text widget is the one on this object.
    void SetTransforms(Engine::Transform* head, Engine::Transform* neck, std::string prepend)
    {
        _text = GetComponent<Engine::Text>();
        _headTransform = head;
        _neckTransform = neck;
        _prepend = std::move(prepend);
    }

protected:
    void OnUpdate() override;

private:
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::Transform> _headTransform;
    Engine::Ref<Engine::Transform> _neckTransform;
    std::string _prepend;
};

class WriteCameraPropertiesUI : public DebugOverlay
{
    TARN_OBJECT(WriteCameraPropertiesUI, DebugOverlay, "Tarn.Corvale.UI.WriteCameraPropertiesUI")

public:
    /// For overlays built in code.
    void SetText(Engine::Text* text) { _text = text; }
    const Engine::Text* OverlayText() const override { return _text.GetIfPresent(); }

    Engine::Ref<Engine::Camera> left;
    Engine::Ref<Engine::Camera> right;

protected:
    void OnUpdate() override;

private:
    Engine::Ref<Engine::Text> _text;
};

class FPS : public DebugOverlay
{
    TARN_OBJECT(FPS, DebugOverlay, "Tarn.Corvale.UI.FPS")

public:
    const Engine::Text* OverlayText() const override { return _text.GetIfPresent(); }
    float Estimate() const noexcept { return _fps; }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    Engine::Ref<Engine::Text> _text;
    float _fps = 60;
};

class LightmapDebug : public DebugOverlay
{
    TARN_OBJECT(LightmapDebug, DebugOverlay, "Tarn.Corvale.UI.LightmapDebug")

public:
    const Engine::Text* OverlayText() const override { return text.GetIfPresent(); }

    /// Moves the renderer on to the next light map; nothing without light maps.
    void Increment();
    /// The authoring tool's reset: the text widget on this object.
    void Reset();

    Engine::Ref<Engine::MeshRenderer> ren;
    Engine::Ref<Engine::Text> text;

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
};

} // namespace Tarn::Corvale::UI
