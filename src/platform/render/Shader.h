#pragma once
// Shader: a stand-in for a GPU program. It draws nothing; it names itself (its object name, such as
// "Hidden/Fade"), lists the properties materials made from it offer, with their kinds and default
// values, and says how many passes it has.
//
// Property ids: Shader::PropertyToID turns a property name into the int that materials are keyed by.
// The id is a hash of the name, so the same name gives the same id in every run and every process;
// the rare second name that hashes onto a taken id gets the next free id instead.
//
// Shader::Find looks among the shaders that exist now: made in code, or loaded from asset files
// ("HostkitEngine.Shader"). Frame-loop thread only.

#include "platform/core/Enum.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector.h"
#include "platform/serialization/RecordBuilderFwd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class ShaderPropertyType : std::int32_t
{
    Color = 0,
    Vector = 1,
    Float = 2,
    Texture = 3,
};
TARN_ENUM(ShaderPropertyType, "HostkitEngine.ShaderPropertyType", Color, Vector, Float, Texture)

/// One property a shader declares. `defaultValue` is the value materials read until they set their
/// own: a float reads its x, a colour or vector all four. Textures default to none.
struct ShaderProperty
{
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;

    static void DescribeRecord(RecordBuilder<ShaderProperty>& record);
};

class Shader : public Object
{
    TARN_OBJECT(Shader, Object, "HostkitEngine.Shader")

public:
    /// An unnamed shader without properties (what the asset loader starts from).
    Shader();
    Shader(std::string name, std::vector<ShaderProperty> properties, int passCount = 1);
    ~Shader() override;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    /// The id of a property name; the same name always gives the same id (never negative).
    static int PropertyToID(std::string_view name);
    /// The name an id was made from; empty for an id no name has been turned into.
    static std::string_view PropertyName(int id);

    /// The first existing shader, by creation order, with this name; null when there is none.
    static Shader* Find(std::string_view name);

    /// Values every shader can read, by property id (kept until ResetGlobalsForTests).
    static void SetGlobalMatrix(int id, const Matrix4x4& value);
    static void SetGlobalFloat(int id, float value);
    /// Zero when never set.
    static Matrix4x4 GetGlobalMatrix(int id);
    static float GetGlobalFloat(int id);
    static void ResetGlobalsForTests();

    const std::vector<ShaderProperty>& Properties() const noexcept { return properties_; }
    void SetProperties(std::vector<ShaderProperty> properties);
    /// The declared property with this id; null when the shader does not declare it.
    const ShaderProperty* FindProperty(int id) const;
    bool HasProperty(int id) const { return FindProperty(id) != nullptr; }

    int PassCount() const noexcept { return passCount_; }

    void OnAfterLoad() override;

private:
    void IndexProperties();

    std::vector<ShaderProperty> properties_;
    int passCount_ = 1;
    // Ids of properties_, in the same order.
    std::vector<int> propertyIds_;
};

} // namespace Engine
