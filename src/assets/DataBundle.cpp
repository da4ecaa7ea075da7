/*
 * Handles the bundle's loading and its token lookup; the typed queries are templates in the
 * header. Loading checks that the two lists match and then runs the one-time callbacks. The token
 * map is built from the lists on the first request.
 */
#include "assets/DataBundle.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"

namespace Tarn::AssetManagement
{

TARN_DEFINE_TYPE(DataBundle)
{
    type.Implements<IOnIndexChanged>()
        .Field("_categories", &DataBundle::_categories)
        .Field("_objects", &DataBundle::_objects)
        .Field("_tokens", &DataBundle::_tokens);
}

void DataBundle::SetContents(std::vector<Engine::Ref<Engine::Object>> objects, std::vector<std::string> tokens)
{
    _objects = std::move(objects);
    _tokens = std::move(tokens);
}

void DataBundle::OnIndexChanged(const std::set<std::int32_t>&) {}

bool DataBundle::ObjectFilter(const Engine::Object&) const
{
    return true;
}

void DataBundle::OnAfterLoad()
{
    if (_objects.size() != _tokens.size())
        Log.Warning(this, "{0}: _objects has {1} entries and _tokens {2}; the entries without a partner have no token",
                    Name(), _objects.size(), _tokens.size());

    if (OnDeserializationFinished.HasListeners())
    {
        // Cleared before the calls, so a callback that registers another keeps it for the next load.
        Engine::Event<> callbacks = std::move(OnDeserializationFinished);
        // Assigning a fresh event makes it empty without relying on what the move left behind.
        OnDeserializationFinished = Engine::Event<>();
        callbacks.Invoke();
    }
}

const std::map<std::string, Engine::Ref<Engine::Object>, std::less<>>& DataBundle::KeyedObjects() const
{
    // A flag, not a test for an empty map, so a bundle without pairs is not scanned again on each
    // request.
    if (!keyedObjectsBuilt_)
    {
        keyedObjectsBuilt_ = true;
        const std::size_t count = PairedCount();
        // Later pairs overwrite earlier ones: tokens a, b, a leave the third object under a. Types
        // are ignored here; GetWithToken converts after the lookup.
        for (std::size_t i = 0; i < count; ++i)
            keyedObjects_[_tokens[i]] = _objects[i];
    }
    return keyedObjects_;
}

void DataBundle::WarnRepeatedToken(const std::string& token) const
{
    Log.Warning(this, "{0}: the token '{1}' names more than one asset of the requested type; the later one is used",
                Name(), token);
}

} // namespace Tarn::AssetManagement
