#pragma once
// A world with a stand-in application root that owns the entity tracker, and helpers that make
// entities, tags and the scene objects that play them.

#include "support/SceneFixture.h"
#include "support/entities/TrackerRoot.h"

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

using Testing::TrackerRoot;

class EntityFixture : public Testing::SceneFixture
{
protected:
    EntityFixture();

    Entity& MakeEntity(std::string name) { return MakeAsset<Entity>(std::move(name)); }
    Tag& MakeTag(std::string name) { return MakeAsset<Tag>(std::move(name)); }

    // A scene object named `name` that plays `entity` (registered when this returns).
    EntityReference& Play(Entity* entity, std::string name, Engine::Transform* parent = nullptr);
    // A child of `parent` carrying the tags.
    TagReference& Label(Engine::SceneObject& parent, std::string name, std::vector<Tag*> tags);

    EntityTracker& Tracker() { return root->tracker; }

    TrackerRoot* root = nullptr;

private:
};

} // namespace EntityTests
