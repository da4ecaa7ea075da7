#pragma once
// GazeSuperSwitch: a large gaze area (a whole character, say) that, when first looked at, spawns a
// sub-switch (GazeSubSwitch) from the application root's pool manager under `_subSwitchMount`, and
// triggers when that sub-switch's gaze switch triggers.
//
// - Entered: its own colliders go off, so the gaze now finds the sub-switch; the super switch stays
//   entered because the sub-switch lies below it. Leaving does not turn them on again; the next
//   enable does.
// - The sub-switch's progress is raised again as this switch's SwitchProgress. When the sub-switch
//   triggers, this switch disables itself (which takes the sub-switch back to its pool, stopped) and
//   then raises SwitchTriggered. Triggered therefore reads false once a trigger has completed.
// - Disabled: leaves the gaze pointer's enter target when gazed, takes the sub-switch back (its
//   routines, pulse and this switch's listeners stopped first) and turns its colliders off.
//   SwitchReset(setEnabled) is a disable followed by an enable, when asked.

#include "input/GazeSubSwitch.h"
#include "input/IContinuousSwitch.h"
#include "input/IVirtualPointerHandler.h"
#include "platform/core/EventHook.h"
#include "platform/events/PointerEvents.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Sprite.h"
#include "platform/world/Component.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/Transform.h"

#include <vector>

namespace Tarn::Corvale::Input
{

class GazeSuperSwitch : public Engine::Component,
                        public Engine::IPointerEnterHandler,
                        public Engine::IPointerExitHandler,
                        public IContinuousSwitch,
                        public IVideo360PointerHandler
{
    TARN_OBJECT(GazeSuperSwitch, Engine::Component, "Tarn.Corvale.Input.GazeSuperSwitch")

public:
    /// Spawns the sub-switch when there is none, then Entered = true.
    void OnPointerEnter(Engine::PointerEventData* eventData) override;
    /// Entered = false.
    void OnPointerExit(Engine::PointerEventData* eventData) override;

    /// The spawned sub-switch, or null. A story step that enters the super switch for the user enters
    /// this instance's gaze switch next.
    GazeSubSwitch* SubSwitchInstance() const noexcept { return _subSwitchInstance.GetIfPresent(); }
    /// Stores the picture and shows it in the sub-switch's indicator, when there is one.
    void SetIcon(Engine::Sprite* icon);

    // IContinuousSwitch
    Engine::EventHook<>& SwitchTriggered() override { return _switchTriggered; }
    SwitchProgressChanged& SwitchProgress() override { return _switchProgress; }
    /// Disables the component, then sets its enabled flag to `setEnabled`.
    void SwitchReset(bool setEnabled) override;
    /// A sub-switch exists and its gaze switch is triggered.
    bool Triggered() const override;
    bool Enabled() const override { return Component::Enabled(); }
    void SetEnabled(bool enabled) override { Component::SetEnabled(enabled); }
    Engine::SceneObject& GetSceneObject() const override { return Component::GetSceneObject(); }

    bool IsEntered() const noexcept { return _entered; }

    /// The authoring tool's reset: the mount is the child "Gaze Mount", else the child
    /// "Gaze Sub Mount", else the own transform.
    void Reset();

    // Authored settings, for switches built in code.
    Engine::ObjectTemplate* SubSwitchTemplate() const noexcept { return _subSwitchTemplate.GetIfPresent(); }
    void SetSubSwitchTemplate(Engine::ObjectTemplate* subSwitchTemplate) { _subSwitchTemplate = subSwitchTemplate; }
    Engine::Transform* SubSwitchMount() const noexcept { return _subSwitchMount.GetIfPresent(); }
    void SetSubSwitchMount(Engine::Transform* mount) { _subSwitchMount = mount; }
    Engine::Sprite* Icon() const noexcept { return _icon.GetIfPresent(); }
    float IconAngle() const noexcept { return _iconAngle; }
    void SetIconAngle(float degrees) noexcept { _iconAngle = degrees; }
    bool BypassCameraSetup() const noexcept { return _bypassCameraSetup; }
    void SetBypassCameraSetup(bool bypass) noexcept { _bypassCameraSetup = bypass; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetEntered(bool entered);
    void InstantiateSubSwitch();
    void RemoveSubSwitch();
    void OnSubSwitchTriggered();
    void SetCollidersEnabled(bool enabled);

    Engine::Ref<Engine::ObjectTemplate> _subSwitchTemplate;
    Engine::Ref<Engine::Transform> _subSwitchMount;
    Engine::EventHook<> _switchTriggered;
    SwitchProgressChanged _switchProgress;
    Engine::Ref<Engine::Sprite> _icon;
    float _iconAngle = 0;
    bool _bypassCameraSetup = false;

    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    Engine::Ref<GazeSubSwitch> _subSwitchInstance;
    bool _entered = false;
    // The listeners on the sub-switch's gaze switch, and the switch they were added to.
    Engine::Ref<GazeSwitch> listenedSwitch_;
    Engine::ListenerToken triggeredListener_;
    Engine::ListenerToken progressListener_;
};

} // namespace Tarn::Corvale::Input
