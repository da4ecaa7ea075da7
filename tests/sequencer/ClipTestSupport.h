#pragma once
// Reads authored fields into objects made in code, with references to objects of the test by index:
// {"id": n} names refs[n].

#include "platform/serialization/Serialization.h"

#include <string>
#include <vector>

namespace SequencerTests
{

class IndexResolver : public Engine::ReferenceResolver
{
public:
    explicit IndexResolver(std::vector<Engine::Object*> refs) : refs_(std::move(refs)) {}
    Engine::Object* FindLocal(std::int64_t id, std::string& problem) override
    {
        if (id >= 0 && static_cast<std::size_t>(id) < refs_.size())
            return refs_[static_cast<std::size_t>(id)];
        problem = "no object " + std::to_string(id);
        return nullptr;
    }
    Engine::Object* FindInAsset(const Engine::Guid&, std::optional<std::int64_t>, std::string& problem) override
    {
        problem = "no assets here";
        return nullptr;
    }

private:
    std::vector<Engine::Object*> refs_;
};

inline void ReadFields(Engine::Object& object, const Engine::Json& fields, std::vector<Engine::Object*> refs = {})
{
    IndexResolver resolver(std::move(refs));
    Engine::ReadContext context("test.asset", &resolver);
    Engine::ReadObjectFields(object, fields, context);
}

} // namespace SequencerTests
