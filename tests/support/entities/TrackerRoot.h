#pragma once
// TrackerRoot: publishes its entity tracker while it lives, as the application root does, for
// suites that bind entities without an application. Register it with RegisterTrackerRoot().

#include "entities/EntityTracker.h"
#include "platform/world/Component.h"

namespace Testing
{

class TrackerRoot : public Engine::Component, public Tarn::Corvale::Data::Entities::EntityTrackerOwner
{
    TARN_OBJECT(TrackerRoot, Engine::Component, "Testing.TrackerRoot")

public:
    Tarn::Corvale::Data::Entities::EntityTracker& Entities() override { return tracker; }
    Tarn::Corvale::Data::Entities::EntityTracker tracker;

protected:
    void OnCreate() override { Tarn::Corvale::Data::Entities::EntityTracker::SetOwner(this); }
    void OnDestroy() override { Tarn::Corvale::Data::Entities::EntityTracker::SetOwner(nullptr); }
};

void RegisterTrackerRoot();

} // namespace Testing
