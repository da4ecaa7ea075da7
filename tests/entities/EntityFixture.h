#pragma once
// A world with a stand-in application root that owns the entity tracker, and helpers that make
// entities, tags and the scene objects that play them.

#include "support/SceneFixture.h"

#include "entities/Entity.h"
#include "entities/EntityReference.h"
#include "entities/EntityTracker.h"
#include "entities/Tag.h"
#include "entities/TagReference.h"

#include <memory>
#include <string>
#include <vector>

namespace EntityTests
{

using Tarn::Corvale::Data::Tag;
using Tarn::Corvale::Data::Entities::Entity;
using Tarn::Corvale::Data::Entities::EntityReference;
using Tarn::Corvale::Data::Entities::EntityTracker;
using Tarn::Corvale::Data::Entities::EntityTrackerOwner;
using Tarn::Corvale::Data::Tags::TagReference;

// Publishes itself as the tracker's owner while it lives, as the application root does.
class TrackerRoot : public Engine::Component, public EntityTrackerOwner
{
    TARN_OBJECT(TrackerRoot, Engine::Component, "Testing.Entities.TrackerRoot")

public:
    EntityTracker& Entities() override { return tracker; }
    EntityTracker tracker;

protected:
    void OnCreate() override { EntityTracker::SetOwner(this); }
    void OnDestroy() override { EntityTracker::SetOwner(nullptr); }
};

class EntityFixture : public Testing::SceneFixture
{
protected:
    EntityFixture();

    template <class T> T& MakeAsset(std::string name)
    {
        auto asset = std::make_unique<T>();
        asset->SetName(std::move(name));
        T& made = *asset;
        assets_.push_back(std::move(asset));
        return made;
    }
    Entity& MakeEntity(std::string name) { return MakeAsset<Entity>(std::move(name)); }
    Tag& MakeTag(std::string name) { return MakeAsset<Tag>(std::move(name)); }

    // A scene object named `name` that plays `entity` (registered when this returns).
    EntityReference& Play(Entity* entity, std::string name, Engine::Transform* parent = nullptr);
    // A child of `parent` carrying the tags.
    TagReference& Label(Engine::SceneObject& parent, std::string name, std::vector<Tag*> tags);

    EntityTracker& Tracker() { return root->tracker; }

    TrackerRoot* root = nullptr;

private:
    std::vector<std::unique_ptr<Engine::Object>> assets_;
};

} // namespace EntityTests
