/*
 * Collects the strings by which C++ code refers to shaders, so that callers use a checked
 * identifier instead of repeating a literal. Shaders and property ids are resolved through the
 * engine when asked for, while tags and keywords are plain constants. Nothing is cached here, so
 * code that runs often may want to keep the result. The compiler checks the identifiers but not
 * the strings, which have to match the shader sources exactly.
 */
#pragma once
// ShaderLib: the names of the graphics library's own shaders, shader properties, tags and keywords.
// ImageFX finds its hidden image-effect shaders by name on each request (null while none of that
// name exists); each Variables::ID_<NAME>() looks the property's id up on every call.

#include "platform/render/Shader.h"

namespace Tarn::GFX::Shaders
{

struct ShaderLib
{
    // The deleted constructors, here and in the nested structs, leave these types usable only as
    // named scopes.
    ShaderLib() = delete;

    // The whole path is the lookup key, so renaming a shader means changing its string here too. A
    // mismatch still compiles and shows up only as a null result at run time.
    struct ImageFX
    {
        ImageFX() = delete;
        static Engine::Shader* BlitLerpMask() { return Engine::Shader::Find("Hidden/Tarn/ImageFX/BlitLerpMask"); }
        static Engine::Shader* BlitCopy() { return Engine::Shader::Find("Hidden/Tarn/ImageFX/BlitCopy"); }
        static Engine::Shader* BlitBlend() { return Engine::Shader::Find("Hidden/Tarn/ImageFX/BlitBlend"); }
        static Engine::Shader* BlitAdd() { return Engine::Shader::Find("Hidden/Tarn/ImageFX/BlitAdd"); }
        static Engine::Shader* BlitMultiply() { return Engine::Shader::Find("Hidden/Tarn/ImageFX/BlitMultiply"); }
        static Engine::Shader* BlitColor() { return Engine::Shader::Find("Hidden/Tarn/ImageFX/BlitColor"); }
    };

// Declares a name and its id lookup together, so the two cannot drift apart. For example, MAINTEX
// with "_MainTex" gives the constant MAINTEX and the function ID_MAINTEX(), which returns the id
// of "_MainTex". The macro is undefined again after the struct, so it does not leak into files
// that include this header.
#define TARN_SHADER_VARIABLE(constant, propertyName)                                                                   \
    static constexpr const char* constant = propertyName;                                                              \
    static int ID_##constant()                                                                                         \
    {                                                                                                                  \
        return Engine::Shader::PropertyToID(constant);                                                                 \
    }

    // Leading underscores are part of the property names: some strings start with one and others
    // with two, and changing the number would name a different property.
    struct Variables
    {
        Variables() = delete;
        TARN_SHADER_VARIABLE(MAINTEX, "_MainTex")
        TARN_SHADER_VARIABLE(COLOR, "_Color")
        TARN_SHADER_VARIABLE(SPEC_COLOR, "_SpecColor")
        TARN_SHADER_VARIABLE(tarnBRDFTEX, "_BRDF")
        TARN_SHADER_VARIABLE(tarnGLOBAL_CUSTOMPROJECTOR, "_CustomProjector")
        TARN_SHADER_VARIABLE(tarnGLOBAL_CUSTOMPROJECTOR_MODE, "_CustomProjectorMode")
        TARN_SHADER_VARIABLE(tarnGLOBAL_RENDERTEX, "__RenderTex")
        TARN_SHADER_VARIABLE(tarnGLOBAL_REFLECTIONTEX, "_GlobalReflectionTex")
        TARN_SHADER_VARIABLE(tarnBLENDTEX, "_BlendTex")
        TARN_SHADER_VARIABLE(tarnBLEND, "_Blend")
        TARN_SHADER_VARIABLE(tarnMASKTEX, "_MaskTex")
        TARN_SHADER_VARIABLE(tarnTINT, "_Tint")
        TARN_SHADER_VARIABLE(tarnWRAP, "_Wrap")
        TARN_SHADER_VARIABLE(tarnFadeOutDistNear, "_FadeOutDistNear")
        TARN_SHADER_VARIABLE(tarnFadeOutDistFar, "_FadeOutDistFar")
        TARN_SHADER_VARIABLE(tarnWaveFreq, "_WaveFreq")
        TARN_SHADER_VARIABLE(tarnWaveSpeed, "_WaveSpeed")
        TARN_SHADER_VARIABLE(tarnWaveAmp, "_WaveAmp")
        TARN_SHADER_VARIABLE(tarnStencilRef, "__StencilRef")
        TARN_SHADER_VARIABLE(tarnStencilComp, "__StencilComp")
        TARN_SHADER_VARIABLE(tarnStencilOp, "__StencilOp")
    };

#undef TARN_SHADER_VARIABLE

    // A constant's name need not resemble its string: FX_GENERAL stands for "FXType".
    struct Tags
    {
        Tags() = delete;
        static constexpr const char* FX_GENERAL = "FXType";
        static constexpr const char* FX_REFLECTION = "Reflection";
    };

    // Each of these strings is spelled exactly like its constant, so a renamed keyword needs both
    // changed to keep that pattern.
    struct Keywords
    {
        Keywords() = delete;
        static constexpr const char* USE_LM_TEXCOORDS = "USE_LM_TEXCOORDS";
        static constexpr const char* V2F_MIN = "V2F_MIN";
        static constexpr const char* V2F_LITE = "V2F_LITE";
    };
};

} // namespace Tarn::GFX::Shaders
