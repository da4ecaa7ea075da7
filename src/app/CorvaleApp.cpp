/*
 * Holds the process-wide reference to the application root and keeps the entity tracker's owner in
 * line with it. OnCreate and OnEnable both go through Register, which sets the two together, and
 * OnDestroy clears them together. The tracker belongs to the root and is made by the first
 * Entities call.
 */
#include "app/CorvaleApp.h"

#include "core/NotifyManager.h"
#include "entities/CorvaleException.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"

#include <limits>

namespace Tarn::Corvale
{

TARN_DEFINE_TYPE(CorvaleApp)
{
    type.Field("_data", &CorvaleApp::_data)
        .Field("_poolManager", &CorvaleApp::_poolManager)
        .Field("_headTrackDebug", &CorvaleApp::_headTrackDebug)
        .Field("_cameraPropertiesDebug", &CorvaleApp::_cameraPropertiesDebug)
        .Field("_screenFadeController", &CorvaleApp::_screenFadeController)
        .Field("_sun", &CorvaleApp::_sun)
        .Field("_analytics", &CorvaleApp::_analytics)
        .Field("_mainCamera", &CorvaleApp::_mainCamera)
        .Field("_input", &CorvaleApp::_input)
        .Field("_asyncMgr", &CorvaleApp::_asyncMgr)
        .Field("_virtualPointer", &CorvaleApp::_virtualPointer)
        .ExecutionOrder(std::numeric_limits<int>::min());
}

namespace
{
// The function-local static is constructed on first use, so App does not depend on the order in
// which source files initialise their statics.
Engine::Ref<CorvaleApp>& Registered()
{
    static Engine::Ref<CorvaleApp> app;
    return app;
}
} // namespace

CorvaleApp::CorvaleApp() = default;
CorvaleApp::~CorvaleApp() = default;

CorvaleApp* CorvaleApp::App() noexcept
{
    return Registered().GetIfPresent();
}

const Core::Notify& CorvaleApp::Log()
{
    return Core::LoggerOf<CorvaleApp>();
}

AssetManagement::Index* CorvaleApp::Index() const noexcept
{
    const CorvaleAppData* data = Data();
    return data != nullptr ? data->Index() : nullptr;
}

CorvaleApp::EntityTracker& CorvaleApp::Entities()
{
    // This is the one place that assigns the tracker, so the returned reference stays valid as
    // long as the root does.
    if (!_entityTracker)
        _entityTracker = std::make_unique<EntityTracker>();
    return *_entityTracker;
}

void CorvaleApp::Register()
{
    Registered() = this;
    EntityTracker::SetOwner(this);
}

void CorvaleApp::OnCreate()
{
    // Both checks come before Register, so a refused root leaves the existing registration
    // untouched. A second root that also lacks data gets the "already started" message.
    if (CorvaleApp* app = App(); app != nullptr && app != this)
        throw CorvaleException("CorvaleApp already started");
    if (!_data)
        throw CorvaleException("CorvaleApp has no data");
    Register();
}

void CorvaleApp::OnEnable()
{
    // The same data check as the created step: the enabled step also runs after a created step that
    // refused, and a root without configuration must never become App.
    if (App() == nullptr && _data)
        Register();
}

void CorvaleApp::OnDestroy()
{
    // A root that was refused must not withdraw the registered one. Get is used instead of
    // GetIfPresent so that the match does not depend on whether this root still counts as present
    // during its own destruction.
    if (Registered().Get() != this)
        return;
    Registered().Reset();
    EntityTracker::SetOwner(nullptr);
}

} // namespace Tarn::Corvale
