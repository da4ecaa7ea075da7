#pragma once
// Material: a shader and the values of its properties (floats, colours, vectors, textures), keyed by
// the ids of Shader::PropertyToID. A material keeps any value set on it, declared by its shader or
// not; HasProperty asks the shader. Reading a property gives the material's own value, else the
// shader's default, else zero (no texture).
//
// Floats, colours and vectors share one four-float slot per property: SetFloat(id, v) stores
// (v, 0, 0, 0), GetFloat reads x, and a colour reads back as the vector of its channels.
//
// Asset files ("HostkitEngine.Material") give "shader" (a reference) and the values by name:
//   "floats": [{"name": "_Blend", "value": 0.5}], "colors": [{"name": "_Color", "value": [1, 0, 0, 1]}],
//   "vectors": [{"name": "_Transform", "value": [1, 1, 1, 1]}], "textures": [{"name": "_MainTex", "value": ref}]

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Shader.h"
#include "platform/serialization/RecordBuilderFwd.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Texture;

/// The values of a material, without the object: what Material holds and what a blit record keeps.
class MaterialProperties
{
public:
    MaterialProperties() = default;
    explicit MaterialProperties(Shader* shader);

    Shader* GetShader() const noexcept;
    void SetShader(Shader* shader);

    void SetFloat(int id, float value) { SetValue(id, Vector4(value, 0, 0, 0), ShaderPropertyType::Float); }
    void SetColor(int id, const Color& value)
    {
        SetValue(id, Vector4(value.r, value.g, value.b, value.a), ShaderPropertyType::Color);
    }
    void SetVector(int id, const Vector4& value) { SetValue(id, value, ShaderPropertyType::Vector); }
    void SetTexture(int id, Texture* texture);
    float GetFloat(int id) const { return GetValue(id).x; }
    Color GetColor(int id) const;
    Vector4 GetVector(int id) const { return GetValue(id); }
    /// Null when none is set (or the one set is destroyed) and the shader has no default.
    Texture* GetTexture(int id) const;

    /// The shader declares the property.
    bool HasProperty(int id) const;
    /// A value of this material's own (set, or read from its file).
    bool HasOwnValue(int id) const;

    struct Value
    {
        int id = 0;
        Vector4 numbers;
        Ref<Texture> texture;
        /// How it was last set.
        ShaderPropertyType kind = ShaderPropertyType::Float;
    };
    /// Own values in the order they were first set.
    const std::vector<Value>& OwnValues() const noexcept { return values_; }

private:
    void SetValue(int id, const Vector4& value, ShaderPropertyType kind);
    Vector4 GetValue(int id) const;
    const Value* Find(int id) const;
    Value& FindOrAdd(int id);

    Ref<Shader> shader_;
    std::vector<Value> values_;
};

class Material : public Object
{
    TARN_OBJECT(Material, Object, "HostkitEngine.Material")

public:
    /// No shader (what the asset loader starts from).
    Material() = default;
    explicit Material(Shader& shader);
    /// A new material with the other's shader, values and name.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    Shader* GetShader() const noexcept { return properties_.GetShader(); }
    void SetShader(Shader* shader) { properties_.SetShader(shader); }
    /// Makes the pass the one immediate-mode drawing uses (GL.h); false for a pass the shader lacks.
    bool SetPass(int pass);

    void SetFloat(int id, float value) { properties_.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value);
    float GetFloat(int id) const { return properties_.GetFloat(id); }
    float GetFloat(std::string_view name) const;
    void SetColor(int id, const Color& value) { properties_.SetColor(id, value); }
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(int id) const { return properties_.GetColor(id); }
    Color GetColor(std::string_view name) const;
    void SetVector(int id, const Vector4& value) { properties_.SetVector(id, value); }
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(int id) const { return properties_.GetVector(id); }
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(int id, Texture* texture) { properties_.SetTexture(id, texture); }
    void SetTexture(std::string_view name, Texture* texture);
    Texture* GetTexture(int id) const { return properties_.GetTexture(id); }
    Texture* GetTexture(std::string_view name) const;
    bool HasProperty(int id) const { return properties_.HasProperty(id); }
    bool HasProperty(std::string_view name) const;

    /// The shader's pass count; 0 without a shader.
    int PassCount() const;

    const MaterialProperties& Properties() const noexcept { return properties_; }

    void OnAfterLoad() override;
    void OnBeforeSave() override;

    struct SavedNumber
    {
        std::string name;
        float value = 0;
        static void DescribeRecord(RecordBuilder<SavedNumber>& record);
    };
    struct SavedColor
    {
        std::string name;
        Color value;
        static void DescribeRecord(RecordBuilder<SavedColor>& record);
    };
    struct SavedVector
    {
        std::string name;
        Vector4 value;
        static void DescribeRecord(RecordBuilder<SavedVector>& record);
    };
    struct SavedTexture
    {
        std::string name;
        Ref<Texture> value;
        static void DescribeRecord(RecordBuilder<SavedTexture>& record);
    };

private:
    MaterialProperties properties_;
    // The file's form of the values: read into properties_ after loading, written from them before saving.
    Ref<Shader> savedShader_;
    std::vector<SavedNumber> savedFloats_;
    std::vector<SavedColor> savedColors_;
    std::vector<SavedVector> savedVectors_;
    std::vector<SavedTexture> savedTextures_;
};

} // namespace Engine
