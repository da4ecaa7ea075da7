#pragma once
// CorvaleApp: the application root. One such component in the start scene registers itself as the
// application instance (App) and hands out the services wired to it in the scene; every other part
// reaches a service as CorvaleApp::App()->Service(). Only the entity tracker is made at run time,
// on the first request of Entities.
//
// Registration: in its created step a root refuses with CorvaleException "CorvaleApp already
// started" while another registered root is present, and "CorvaleApp has no data" without a present
// configuration; otherwise it becomes App. In its enabled step a root with configuration becomes App
// when no registered root is present (the previous one was destroyed). A root that is destroyed
// withdraws itself, so App() is null until another root registers.
//
// Its steps run before those of every other component activated with it (execution order), so
// entity references created in the same scene load find the tracker.
//
// Service properties return what the scene wired, possibly nothing: callers check what they need.
// Services whose component kinds are not part of this build yet are held as plain components.

#include "app/AnalyticDispatcher.h"
#include "app/CorvaleAppData.h"
#include "core/Notify.h"
#include "entities/EntityTracker.h"
#include "platform/render/Light.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"
#include "pooling/PoolManager.h"

#include <memory>

namespace Tarn::Corvale
{

class CorvaleApp : public Engine::Component, public ::Tarn::Corvale::Data::Entities::EntityTrackerOwner
{
    TARN_OBJECT(CorvaleApp, Engine::Component, "Tarn.Corvale.CorvaleApp")

public:
    using EntityTracker = ::Tarn::Corvale::Data::Entities::EntityTracker;

    CorvaleApp();
    ~CorvaleApp() override;

    /// The registered root while it is present, otherwise null.
    static CorvaleApp* App() noexcept;
    /// The logger of the application root ("Tarn.Corvale.CorvaleApp").
    static const Core::Notify& Log();

    CorvaleAppData* Data() const noexcept { return _data.GetIfPresent(); }
    /// The configuration's asset index; null without configuration or index.
    AssetManagement::Index* Index() const noexcept;
    Tarn::Pooling::PoolManager* Pool() const noexcept { return _poolManager.GetIfPresent(); }
    Engine::Component* HeadTrackDebug() const noexcept { return _headTrackDebug.GetIfPresent(); }
    Engine::Component* CameraPropertiesDebug() const noexcept { return _cameraPropertiesDebug.GetIfPresent(); }
    Engine::Component* ScreenFadeController() const noexcept { return _screenFadeController.GetIfPresent(); }
    Engine::Light* Sun() const noexcept { return _sun.GetIfPresent(); }
    Analytics::AnalyticDispatcher* Analytics() const noexcept { return _analytics.GetIfPresent(); }
    Engine::Transform* MainCamera() const noexcept { return _mainCamera.GetIfPresent(); }
    Engine::Component* Input() const noexcept { return _input.GetIfPresent(); }
    Engine::Component* AsyncManager() const noexcept { return _asyncMgr.GetIfPresent(); }
    Engine::Component* VirtualPointer() const noexcept { return _virtualPointer.GetIfPresent(); }

    /// The application's entity tracker, made empty on first request.
    EntityTracker& Entities() override;

    /// For roots built in code: set it before the created step, which checks it.
    void SetData(CorvaleAppData* data) { _data = data; }
    void SetHeadTrackDebug(Engine::Component* canvas) { _headTrackDebug = canvas; }
    void SetCameraPropertiesDebug(Engine::Component* canvas) { _cameraPropertiesDebug = canvas; }
    void SetInput(Engine::Component* input) { _input = input; }
    void SetMainCamera(Engine::Transform* camera) { _mainCamera = camera; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Register();

    Engine::Ref<CorvaleAppData> _data;
    Engine::Ref<Tarn::Pooling::PoolManager> _poolManager;
    Engine::Ref<Engine::Component> _headTrackDebug;
    Engine::Ref<Engine::Component> _cameraPropertiesDebug;
    Engine::Ref<Engine::Component> _screenFadeController;
    Engine::Ref<Engine::Light> _sun;
    Engine::Ref<Analytics::AnalyticDispatcher> _analytics;
    Engine::Ref<Engine::Transform> _mainCamera;
    Engine::Ref<Engine::Component> _input;
    Engine::Ref<Engine::Component> _asyncMgr;
    Engine::Ref<Engine::Component> _virtualPointer;
    std::unique_ptr<EntityTracker> _entityTracker;
};

/// The application's pool manager; null without an application or when none is wired.
inline Tarn::Pooling::PoolManager* AppPool() noexcept
{
    CorvaleApp* app = CorvaleApp::App();
    return app != nullptr ? app->Pool() : nullptr;
}

} // namespace Tarn::Corvale
