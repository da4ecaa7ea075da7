/*
 * Keeps shader property values in a small list keyed by integer id and converts them to and from
 * the by-name lists that are saved. The overloads that take a name turn it into an id with
 * Shader::PropertyToID and call their id counterparts. The saved lists are a staging copy:
 * OnAfterLoad rebuilds the live values from them and OnBeforeSave refills them, so a value set in
 * between reaches them only at the next save.
 */
#include "platform/render/Material.h"

#include "platform/render/GL.h"

#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/world/Reflect.h"

#include <algorithm>

namespace Engine
{

void Material::SavedNumber::DescribeRecord(RecordBuilder<SavedNumber>& record)
{
    record.Field("name", &SavedNumber::name).Field("value", &SavedNumber::value);
}
void Material::SavedColor::DescribeRecord(RecordBuilder<SavedColor>& record)
{
    record.Field("name", &SavedColor::name).Field("value", &SavedColor::value);
}
void Material::SavedVector::DescribeRecord(RecordBuilder<SavedVector>& record)
{
    record.Field("name", &SavedVector::name).Field("value", &SavedVector::value);
}
void Material::SavedTexture::DescribeRecord(RecordBuilder<SavedTexture>& record)
{
    record.Field("name", &SavedTexture::name).Field("value", &SavedTexture::value);
}

TARN_DEFINE_TYPE(Material)
{
    type.Field("shader", &Material::savedShader_)
        .Field("floats", &Material::savedFloats_)
        .Field("colors", &Material::savedColors_)
        .Field("vectors", &Material::savedVectors_)
        .Field("textures", &Material::savedTextures_);
}

// ---------------------------------------------------------------------------------------------
// MaterialProperties

MaterialProperties::MaterialProperties(Shader* shader) : shader_(shader) {}

Shader* MaterialProperties::GetShader() const noexcept
{
    return shader_.GetIfPresent();
}

void MaterialProperties::SetShader(Shader* shader)
{
    shader_ = shader;
}

// A null texture still leaves an entry, so HasOwnValue is true afterwards and the property is
// saved. The numbers are zeroed so that GetVector can't return what an earlier SetVector stored in
// the same slot.
void MaterialProperties::SetTexture(int id, Texture* texture)
{
    Value& value = FindOrAdd(id);
    value.numbers = Vector4();
    value.texture = texture;
    value.kind = ShaderPropertyType::Texture;
}

Color MaterialProperties::GetColor(int id) const
{
    const Vector4 value = GetValue(id);
    return {value.x, value.y, value.z, value.w};
}

Texture* MaterialProperties::GetTexture(int id) const
{
    const Value* value = Find(id);
    return value != nullptr ? value->texture.GetIfPresent() : nullptr;
}

bool MaterialProperties::HasProperty(int id) const
{
    const Shader* shader = GetShader();
    return shader != nullptr && shader->HasProperty(id);
}

bool MaterialProperties::HasOwnValue(int id) const
{
    return Find(id) != nullptr;
}

void MaterialProperties::SetValue(int id, const Vector4& numbers, ShaderPropertyType kind)
{
    Value& value = FindOrAdd(id);
    value.numbers = numbers;
    // Drops a texture set earlier under this id, so GetTexture gives null once the property has
    // become a number, colour or vector.
    value.texture.Reset();
    value.kind = kind;
}

Vector4 MaterialProperties::GetValue(int id) const
{
    // An own value wins whatever its kind: a property last set as a texture reads as zeros here,
    // not as the shader's default.
    if (const Value* value = Find(id))
        return value->numbers;
    if (const Shader* shader = GetShader())
        if (const ShaderProperty* property = shader->FindProperty(id))
            return property->defaultValue;
    return {};
}

const MaterialProperties::Value* MaterialProperties::Find(int id) const
{
    // A material has a handful of properties: a linear search is the fastest lookup.
    const auto found =
        std::find_if(values_.begin(), values_.end(), [id](const Value& value) { return value.id == id; });
    return found == values_.end() ? nullptr : &*found;
}

// Keeps one entry per id; setting an id again reuses its entry and its place in the order. The
// reference points into the vector, so it must not be held across another call that may add an
// entry.
MaterialProperties::Value& MaterialProperties::FindOrAdd(int id)
{
    const auto found =
        std::find_if(values_.begin(), values_.end(), [id](const Value& value) { return value.id == id; });
    if (found != values_.end())
        return *found;
    Value& added = values_.emplace_back();
    added.id = id;
    return added;
}

// ---------------------------------------------------------------------------------------------
// Material

Material::Material(Shader& shader) : properties_(&shader) {}

// The base is default-constructed, not copied, so the name has to be carried over by hand. The
// saved lists of the copy start empty until its own OnBeforeSave fills them.
Material::Material(const Material& other) : Object(), properties_(other.properties_)
{
    SetName(other.Name());
}

void Material::SetFloat(std::string_view name, float value)
{
    SetFloat(Shader::PropertyToID(name), value);
}
float Material::GetFloat(std::string_view name) const
{
    return GetFloat(Shader::PropertyToID(name));
}
void Material::SetColor(std::string_view name, const Color& value)
{
    SetColor(Shader::PropertyToID(name), value);
}
Color Material::GetColor(std::string_view name) const
{
    return GetColor(Shader::PropertyToID(name));
}
void Material::SetVector(std::string_view name, const Vector4& value)
{
    SetVector(Shader::PropertyToID(name), value);
}
Vector4 Material::GetVector(std::string_view name) const
{
    return GetVector(Shader::PropertyToID(name));
}
void Material::SetTexture(std::string_view name, Texture* texture)
{
    SetTexture(Shader::PropertyToID(name), texture);
}
Texture* Material::GetTexture(std::string_view name) const
{
    return GetTexture(Shader::PropertyToID(name));
}
bool Material::HasProperty(std::string_view name) const
{
    return HasProperty(Shader::PropertyToID(name));
}

int Material::PassCount() const
{
    const Shader* shader = GetShader();
    return shader != nullptr ? shader->PassCount() : 0;
}

void Material::OnAfterLoad()
{
    // Starting from a fresh object discards values set before the load. If a name appears in more
    // than one list, the last one applied wins: textures over vectors, vectors over colours,
    // colours over floats.
    properties_ = MaterialProperties(savedShader_.GetIfPresent());
    for (const SavedNumber& saved : savedFloats_)
        properties_.SetFloat(Shader::PropertyToID(saved.name), saved.value);
    for (const SavedColor& saved : savedColors_)
        properties_.SetColor(Shader::PropertyToID(saved.name), saved.value);
    for (const SavedVector& saved : savedVectors_)
        properties_.SetVector(Shader::PropertyToID(saved.name), saved.value);
    for (const SavedTexture& saved : savedTextures_)
        properties_.SetTexture(Shader::PropertyToID(saved.name), saved.value.GetIfPresent());
}

void Material::OnBeforeSave()
{
    savedShader_ = properties_.GetShader();
    // Without clearing, each save would append the values again to those of the save or load
    // before.
    savedFloats_.clear();
    savedColors_.clear();
    savedVectors_.clear();
    savedTextures_.clear();
    for (const MaterialProperties::Value& value : properties_.OwnValues())
    {
        std::string name(Shader::PropertyName(value.id));
        // The kind of the last setter picks the list, since all numeric kinds share one slot.
        // After SetFloat(id, 0.5f) the slot holds (0.5, 0, 0, 0) and only 0.5 is written, even if
        // a vector was set there earlier.
        switch (value.kind)
        {
        case ShaderPropertyType::Float:
            savedFloats_.push_back({std::move(name), value.numbers.x});
            break;
        case ShaderPropertyType::Color:
            savedColors_.push_back(
                {std::move(name), Color{value.numbers.x, value.numbers.y, value.numbers.z, value.numbers.w}});
            break;
        case ShaderPropertyType::Vector:
            savedVectors_.push_back({std::move(name), value.numbers});
            break;
        case ShaderPropertyType::Texture:
            savedTextures_.push_back({std::move(name), value.texture});
            break;
        }
    }
}

bool Material::SetPass(int pass)
{
    const Shader* shader = GetShader();
    // Passes run from 0 to PassCount() - 1: with two passes, 2 is refused. A refused call returns
    // before GL is touched, so the pass selected earlier stays in use.
    if (shader == nullptr || pass < 0 || pass >= shader->PassCount())
        return false;
    GL::SetPass(this, pass);
    return true;
}

} // namespace Engine
