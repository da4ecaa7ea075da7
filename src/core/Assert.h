#pragma once
// Assert: checks that a component's requirements hold (attached components, set fields, device
// capabilities). Each check returns true when the requirement holds; otherwise it applies the
// caller's Pragma and returns false, unless the pragma throws:
//
//   Warning              log a warning; the component stays enabled
//   DisabledWithWarning  disable the component, log a warning
//   Error                disable the component, log an error
//   Exception            throw AssertException with the message; the component stays enabled
//
// Lines go through the logger "Tarn.GFX.AssertHandle" with the component as context.
//
//   if (!Assert::RequireComponent<Camera>(*this, Assert::Pragma::Error)) return;

#include "core/NotifyManager.h"
#include "platform/core/Enum.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/services/SystemInfo.h"
#include "platform/world/Component.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine
{
class Material;
}

namespace Tarn::GFX
{

/// A failed assertion under Pragma::Exception.
class AssertException : public Engine::PlatformException
{
public:
    /// The message is a composite format of the arguments; without arguments it is taken as it is.
    template <class... A>
    explicit AssertException(std::string_view format, const A&... args)
        : Engine::PlatformException(sizeof...(A) == 0 ? std::string(format) : Engine::Format(format, args...))
    {
    }
};

/// The category whose logger assertions write to.
struct AssertHandle
{
    static constexpr std::string_view TypeFullName = "Tarn.GFX.AssertHandle";
};

/// A type that can be named in assertion messages.
template <class T>
concept NamedType = requires
{
    {
        T::TypeFullName
        } -> std::convertible_to<std::string_view>;
};

class Assert
{
public:
    Assert() = delete;

    enum class Pragma : std::int32_t
    {
        Warning = 0,
        DisabledWithWarning = 1,
        Error = 2,
        Exception = 3,
    };
    TARN_NESTED_ENUM(Pragma, "Tarn.GFX.Assert.Pragma", Warning, DisabledWithWarning, Error, Exception)

    /// A T is attached to the behaviour's object.
    template <NamedType T> static bool RequireComponent(Engine::Component& behaviour, Pragma pragma)
    {
        return GetComponent<T>(behaviour, pragma) != nullptr;
    }

    /// The behaviour's T, asserting as RequireComponent does; null when missing.
    template <NamedType T> static T* GetComponent(Engine::Component& behaviour, Pragma pragma)
    {
        T* component = behaviour.GetComponent<T>();
        if (component == nullptr)
            Fail(behaviour, pragma, "Component '{0}' requires a '{1}' Component to be attached.", behaviour.Name(),
                 T::TypeFullName);
        return component;
    }

    /// The field `fieldIdentifier` holds a present object (engine objects that were destroyed count as
    /// null).
    template <NamedType T>
    static bool NotNull(Engine::Component& behaviour, const T* obj, std::string_view fieldIdentifier, Pragma pragma)
    {
        bool present;
        if constexpr (std::derived_from<T, Engine::Object>)
            present = Engine::IsPresent(obj);
        else
            present = obj != nullptr;
        if (!present)
            Fail(behaviour, pragma,
                 "Component '{0}' requires that the field or property '{1}' of type '{2}' not be null.",
                 behaviour.Name(), fieldIdentifier, T::TypeFullName);
        return present;
    }
    template <NamedType T>
    static bool NotNull(Engine::Component& behaviour, const Engine::Ref<T>& obj, std::string_view fieldIdentifier,
                        Pragma pragma)
    {
        return NotNull<T>(behaviour, obj.GetIfPresent(), fieldIdentifier, pragma);
    }

    /// A camera is attached to the behaviour's object.
    static bool AttachedCamera(Engine::Component& behaviour, Pragma pragma);

    /// The material's shader declares the property (a missing material fails too, named "<null>").
    static bool HasMaterialProperty(Engine::Component& behaviour, const Engine::Material* material,
                                    std::string_view propertyName, Pragma pragma);

    /// The device's shader level is at least shaderModel (30 for shader model 3.0).
    static bool SupportsShaderModel(Engine::Component& behaviour, int shaderModel, Pragma pragma);
    static bool SupportsRenderTextures(Engine::Component& behaviour, Pragma pragma);
    static bool SupportsCubeRenderTextures(Engine::Component& behaviour, Pragma pragma);
    static bool SupportsComputeShaders(Engine::Component& behaviour, Pragma pragma);
    /// Every listed format is supported; the first one that is not fails the check.
    static bool SupportsRenderTextureFormat(Engine::Component& behaviour, Pragma pragma,
                                            Engine::RenderTextureFormat format);
    static bool SupportsRenderTextureFormats(Engine::Component& behaviour, Pragma pragma,
                                             std::span<const Engine::RenderTextureFormat> formats);

    /// Logs the message as the pragma says (Warning and DisabledWithWarning: warning; Error: error) with
    /// `context`, or throws AssertException for Exception. Disables nothing.
    template <class... A>
    static void DoLog(const Engine::Object* context, Pragma pragma, std::string_view message, const A&... args)
    {
        if (pragma == Pragma::Exception)
            throw AssertException(message, args...);
        if (pragma == Pragma::Error)
            Log().Error(context, message, args...);
        else
            Log().Warning(context, message, args...);
    }

private:
    static const Core::Notify& Log();

    // Applies the pragma to a failed check: disabling first, then logging or throwing.
    template <class... A>
    static void Fail(Engine::Component& behaviour, Pragma pragma, std::string_view message, const A&... args)
    {
        if (pragma == Pragma::DisabledWithWarning || pragma == Pragma::Error)
            behaviour.SetEnabled(false);
        DoLog(&behaviour, pragma, message, args...);
    }
};

} // namespace Tarn::GFX
