#pragma once
// LiveReferences: writes the references of objects' fields as places in a table of live objects
// ({"live": n}) and reads them back from it, so that field values can be kept in memory (undo steps,
// the clipboard) and written into objects again without a file.

#include "platform/serialization/Serialization.h"

#include <unordered_map>
#include <vector>

namespace Tarn::Plotweaver::PlotweaverCore
{

class LiveReferences final : public Engine::ReferenceWriter, public Engine::ReferenceResolver
{
public:
    explicit LiveReferences(std::vector<Engine::Ref<Engine::Object>>& live) : live_(live) {}

    Engine::Json Reference(const Engine::Object& target) override;
    Engine::Object* FindLocal(std::int64_t, std::string&) override { return nullptr; }
    Engine::Object* FindInAsset(const Engine::Guid&, std::optional<std::int64_t>, std::string&) override
    {
        return nullptr;
    }
    const std::vector<Engine::Ref<Engine::Object>>* LiveObjects() const override { return &live_; }

    /// Every persisted field of the object, by name.
    static Engine::Json FieldsOf(const Engine::Object& object, Engine::WriteContext& context);
    /// Reads the fields `fields` names into the object.
    static void ReadFields(Engine::Object& object, const Engine::Json& fields, Engine::ReadContext& context);

private:
    std::vector<Engine::Ref<Engine::Object>>& live_;
    std::unordered_map<const Engine::Object*, std::size_t> index_;
};

} // namespace Tarn::Plotweaver::PlotweaverCore
