/*
 * Numbers referenced objects by their place in a shared table and copies field values between
 * objects and JSON by field name.
 */
#include "editor/story/LiveReferences.h"

#include "platform/core/TypeInfo.h"

#include <nlohmann/json.hpp>

namespace Tarn::Plotweaver::PlotweaverCore
{

Engine::Json LiveReferences::Reference(const Engine::Object& target)
{
    // A new target gets the next place: with two entries it becomes 2, and later references repeat
    // 2. Entries must therefore not be removed or reordered.
    const auto [at, added] = index_.try_emplace(&target, live_.size());
    if (added)
        live_.emplace_back(const_cast<Engine::Object*>(&target));
    return Engine::Json{{"live", at->second}};
}

Engine::Json LiveReferences::FieldsOf(const Engine::Object& object, Engine::WriteContext& context)
{
    Engine::Json fields = Engine::Json::object();
    for (const Engine::FieldInfo* field : object.GetType().AllFields())
        fields[field->Name] = field->Write(object, context);
    return fields;
}

void LiveReferences::ReadFields(Engine::Object& object, const Engine::Json& fields, Engine::ReadContext& context)
{
    // A field absent from the JSON keeps its current value.
    for (const Engine::FieldInfo* field : object.GetType().AllFields())
        if (const auto value = fields.find(field->Name); value != fields.end())
            field->Read(object, *value, context);
}

} // namespace Tarn::Plotweaver::PlotweaverCore
