/*
 * Keeps the process-wide tables behind shaders: property names to ids and back, the list of living
 * shaders, and the global matrices and floats. Constructors enter a shader in the list and the
 * destructor takes it out, so Find sees only what exists. Each shader also holds a list of ids
 * parallel to its properties, rebuilt by SetProperties and OnAfterLoad and searched by
 * FindProperty.
 */
#include "platform/render/Shader.h"

#include "platform/core/Log.h"
#include "platform/world/Reflect.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace Engine
{

void ShaderProperty::DescribeRecord(RecordBuilder<ShaderProperty>& record)
{
    record.Field("name", &ShaderProperty::name)
        .Field("type", &ShaderProperty::type)
        .Field("default", &ShaderProperty::defaultValue);
}

TARN_DEFINE_TYPE(Shader)
{
    type.Field("properties", &Shader::properties_).Field("passCount", &Shader::passCount_);
}

namespace
{
// The two maps mirror each other and are filled together in PropertyToID. Entries are not removed,
// and unordered_map does not move its elements when it rehashes, so the views PropertyName returns
// stay valid.
struct PropertyIds
{
    std::unordered_map<std::string, int> byName;
    std::unordered_map<int, std::string> byId;
};

PropertyIds& Ids()
{
    static PropertyIds ids;
    return ids;
}

// FNV-1a over the name's bytes: fixed by the name alone, unlike an order of first use.
int HashOf(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name)
    {
        // The cast stops a byte above 127 from being sign-extended where char is signed, which
        // would disturb the upper 24 bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Clearing the top bit keeps the id from being negative as an int.
    return static_cast<int>(hash & 0x7fffffffu);
}

// The pointers own nothing; they stay valid because each shader's destructor erases its own.
std::vector<Shader*>& LiveShaders()
{
    static std::vector<Shader*> shaders;
    return shaders;
}
} // namespace

Shader::Shader()
{
    LiveShaders().push_back(this);
}

// Delegating to the default constructor enters the shader in the live list first. Once that
// constructor has finished, a throw in this body still runs the destructor, which takes the entry
// out again.
Shader::Shader(std::string name, std::vector<ShaderProperty> properties, int passCount) : Shader()
{
    if (passCount < 1)
        throw ArgumentOutOfRangeException("passCount", std::to_string(passCount), "A shader has at least one pass.");
    SetName(std::move(name));
    passCount_ = passCount;
    SetProperties(std::move(properties));
}

Shader::~Shader()
{
    std::erase(LiveShaders(), this);
}

int Shader::PropertyToID(std::string_view name)
{
    PropertyIds& ids = Ids();
    const std::string key(name);
    if (const auto found = ids.byName.find(key); found != ids.byName.end())
        return found->second;
    // Two names hashing alike must not share a slot in every material, so the later one moves on.
    int id = HashOf(name);
    // Steps to the first free id: with 100 and 101 taken, a name that hashes to 100 gets 102.
    while (ids.byId.contains(id))
        id = (id + 1) & 0x7fffffff;
    ids.byName.emplace(key, id);
    ids.byId.emplace(id, key);
    return id;
}

std::string_view Shader::PropertyName(int id)
{
    const PropertyIds& ids = Ids();
    const auto found = ids.byId.find(id);
    return found == ids.byId.end() ? std::string_view() : std::string_view(found->second);
}

Shader* Shader::Find(std::string_view name)
{
    // A shader marked destroyed stays in the list until its destructor runs, so it has to be
    // skipped here.
    for (Shader* shader : LiveShaders())
        if (!shader->IsDestroyed() && shader->Name() == name)
            return shader;
    return nullptr;
}

void Shader::SetProperties(std::vector<ShaderProperty> properties)
{
    properties_ = std::move(properties);
    IndexProperties();
}

const ShaderProperty* Shader::FindProperty(int id) const
{
    // An id's position in propertyIds_ is its property's position in properties_. If a name is
    // declared twice, the first declaration wins. The returned pointer lasts only until
    // SetProperties replaces the vector.
    const auto found = std::find(propertyIds_.begin(), propertyIds_.end(), id);
    return found == propertyIds_.end() ? nullptr : &properties_[static_cast<std::size_t>(found - propertyIds_.begin())];
}

void Shader::OnAfterLoad()
{
    // A file can hold a count that the constructor would refuse; loading corrects it with a
    // warning instead of throwing.
    if (passCount_ < 1)
    {
        Log::Warning("Shader '" + Name() + "' declares " + std::to_string(passCount_) + " passes; using 1.", this);
        passCount_ = 1;
    }
    // Loaded properties do not arrive through SetProperties, so their ids are built here; without
    // them FindProperty would find nothing.
    IndexProperties();
}

void Shader::IndexProperties()
{
    propertyIds_.clear();
    propertyIds_.reserve(properties_.size());
    for (const ShaderProperty& property : properties_)
        propertyIds_.push_back(PropertyToID(property.name));
}

namespace
{
// Matrices and floats have separate maps, so one id can hold a value of each kind.
struct ShaderGlobals
{
    std::unordered_map<int, Matrix4x4> matrices;
    std::unordered_map<int, float> floats;
};
ShaderGlobals& Globals()
{
    static ShaderGlobals globals;
    return globals;
}
} // namespace

void Shader::SetGlobalMatrix(int id, const Matrix4x4& value)
{
    Globals().matrices[id] = value;
}

void Shader::SetGlobalFloat(int id, float value)
{
    Globals().floats[id] = value;
}

Matrix4x4 Shader::GetGlobalMatrix(int id)
{
    // Uses find rather than the index operator, so that reading an id never set adds no entry.
    const auto found = Globals().matrices.find(id);
    return found != Globals().matrices.end() ? found->second : Matrix4x4::Zero();
}

float Shader::GetGlobalFloat(int id)
{
    const auto found = Globals().floats.find(id);
    return found != Globals().floats.end() ? found->second : 0.0f;
}

void Shader::ResetGlobalsForTests()
{
    // Clears the values only; ids given out by PropertyToID keep their meaning.
    Globals() = {};
}

} // namespace Engine
