/*
 * Draws the engine's scenes, UI and image effects through OpenGL, into render textures or into a
 * screen texture that ReadScreen copies out. DrawView walks the object trees once to sort
 * renderers, graphics and lights into member lists, renders a shadow map if the directional light
 * asks for one, then draws opaque meshes, translucent meshes and UI in that order. Textures and
 * meshes are uploaded on first use and cached by instance ID, and BeginFrame frees the entries
 * whose owner is gone. Drawing methods share GL state, scratch buffers and the `applied_`
 * material, so several depend on what the previous step bound or restored. A GL context has to be
 * current from construction to destruction.
 */
#include "backends/gl/GlRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/world/Scene.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string_view>

namespace Engine::Gl
{

namespace
{
// The shaders' bodies are written in the subset GLSL ES 3.00 and GLSL 3.30 share; only the first
// lines differ.
constexpr const char* MeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uTextureST;
out vec3 vNormal;
out vec2 vUv;
out float vDistance;
out vec3 vWorldPosition;
uniform mat4 uShadowMatrix;
out vec4 vShadowPosition;
void main()
{
    vec4 worldPosition = uModel * vec4(aPosition, 1.0);
    vWorldPosition = worldPosition.xyz;
    vShadowPosition = uShadowMatrix * worldPosition;
    vec4 viewPosition = uView * worldPosition;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTextureST.xy + uTextureST.zw;
    vDistance = length(viewPosition.xyz);
    gl_Position = uProjection * viewPosition;
}
)";

// Lit colour is the texture times the tint times the sum of ambient, sun and local lights. Ambient
// blends from equator to sky or ground by the normal's height, so a zero normal gets plain equator
// light and nothing direct. A local light at half its range has reach 1 - 0.25 = 0.75, squared to
// 0.5625. Linear fog from 10 to 50 keeps (50 - 20) / 40 = 0.75 of the surface colour at distance
// 20. The shadow bias grows from 0.0005 facing the light to 0.0025 at a grazing angle.
constexpr const char* MeshFragmentShader = R"(
in vec3 vNormal;
in vec2 vUv;
in float vDistance;
in vec3 vWorldPosition;
in vec4 vShadowPosition;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
// Point and spot lights: place, colour times intensity, range, and the cone (xyz the direction,
// w the cosine of half the angle, below -1 for a point light) with the cosine where it is full.
uniform int uLocalLightCount;
uniform vec3 uLocalPosition[4];
uniform vec3 uLocalColor[4];
uniform float uLocalRange[4];
uniform vec4 uLocalCone[4];
uniform float uLocalConeFull[4];
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFog;
// The directional light's shadow map: 0 none, 1 hard, 2 soft (the share of nine texels around).
uniform int uShadowMode;
uniform sampler2D uShadowMap;
out vec4 outColor;
// How much of the directional light reaches the point: 1 outside the map.
float Sunlit(float slope)
{
    vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
    if (uShadowMode == 0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0)
        return 1.0;
    // Surfaces turned from the light need more room to keep from shadowing themselves.
    float depth = p.z - 0.0005 - 0.002 * (1.0 - slope);
    if (uShadowMode == 1)
        return depth > texture(uShadowMap, p.xy).r ? 0.0 : 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            lit += depth > texture(uShadowMap, p.xy + vec2(float(dx), float(dy)) * texel).r ? 0.0 : 1.0;
    return lit / 9.0;
}
void main()
{
    vec4 color = texture(uTexture, vUv) * uColor;
    if (uLit == 1)
    {
        vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
        vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        float slope = max(dot(n, -uLightDirection), 0.0);
        vec3 light = ambient + uLightColor * slope * (slope > 0.0 ? Sunlit(slope) : 1.0);
        for (int i = 0; i < 4; ++i)
        {
            if (i >= uLocalLightCount)
                break;
            vec3 toLight = uLocalPosition[i] - vWorldPosition;
            float away = length(toLight);
            vec3 l = toLight / max(away, 0.0001);
            // Falls smoothly to nothing at the range.
            float reach = clamp(1.0 - (away * away) / (uLocalRange[i] * uLocalRange[i]), 0.0, 1.0);
            float cone = smoothstep(uLocalCone[i].w, uLocalConeFull[i], dot(-l, uLocalCone[i].xyz));
            light += uLocalColor[i] * max(dot(n, l), 0.0) * reach * reach * cone;
        }
        color.rgb *= light;
    }
    if (uFogMode != 0)
    {
        float kept;
        if (uFogMode == 1)
            kept = (uFog.y - vDistance) / max(uFog.y - uFog.x, 0.0001);
        else if (uFogMode == 2)
            kept = exp(-uFog.z * vDistance);
        else
            kept = exp(-(uFog.z * vDistance) * (uFog.z * vDistance));
        color.rgb = mix(uFogColor, color.rgb, clamp(kept, 0.0, 1.0));
    }
    outColor = color;
}
)";

// UI quads: positions in the graphic's plane, texture coordinates, and where the point lies in the
// graphic's rectangle (0 to 1 on both axes) for the fill.
constexpr const char* UiVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aRectPoint;
uniform mat4 uModelViewProjection;
out vec2 vUv;
out vec2 vRectPoint;
void main()
{
    vUv = aUv;
    vRectPoint = aRectPoint;
    gl_Position = uModelViewProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* UiFragmentShader = R"(
in vec2 vUv;
in vec2 vRectPoint;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform int uAlphaOnly;
uniform int uFillMethod;
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uFillClockwise;
out vec4 outColor;
const float TAU = 6.28318530718;
// The share of the turn from the fill's start to the point, for radial fills around `pivot`.
float TurnFraction(vec2 pivot, float startAngle, float span)
{
    vec2 d = vRectPoint - pivot;
    float angle = atan(d.y, d.x) - startAngle;
    if (uFillClockwise == 1)
        angle = -angle;
    angle = mod(angle + 0.00001, TAU);
    return angle / span;
}
void main()
{
    if (uFillMethod >= 0)
    {
        float at;
        if (uFillMethod == 0)
            at = uFillOrigin == 1 ? 1.0 - vRectPoint.x : vRectPoint.x;
        else if (uFillMethod == 1)
            at = uFillOrigin == 1 ? 1.0 - vRectPoint.y : vRectPoint.y;
        else if (uFillMethod == 4)
        {
            // Origins: bottom, right, top, left.
            float start = -TAU / 4.0 + float(uFillOrigin) * TAU / 4.0;
            at = TurnFraction(vec2(0.5), start, TAU);
        }
        else if (uFillMethod == 3)
        {
            // Half turns about the middle of an edge: bottom, left, top, right.
            vec2 pivots[4] = vec2[4](vec2(0.5, 0.0), vec2(0.0, 0.5), vec2(0.5, 1.0), vec2(1.0, 0.5));
            float starts[4] = float[4](uFillClockwise == 1 ? TAU / 2.0 : 0.0, uFillClockwise == 1 ? TAU / 4.0 : -TAU / 4.0,
                                       uFillClockwise == 1 ? 0.0 : TAU / 2.0, uFillClockwise == 1 ? -TAU / 4.0 : TAU / 4.0);
            at = TurnFraction(pivots[uFillOrigin], starts[uFillOrigin], TAU / 2.0);
        }
        else
        {
            // Quarter turns about a corner: bottom left, top left, top right, bottom right.
            vec2 pivots[4] = vec2[4](vec2(0.0), vec2(0.0, 1.0), vec2(1.0), vec2(1.0, 0.0));
            float starts[4] = float[4](uFillClockwise == 1 ? TAU / 4.0 : 0.0, uFillClockwise == 1 ? 0.0 : -TAU / 4.0,
                                       uFillClockwise == 1 ? -TAU / 4.0 : TAU / 2.0, uFillClockwise == 1 ? TAU / 2.0 : TAU / 4.0);
            at = TurnFraction(pivots[uFillOrigin], starts[uFillOrigin], TAU / 4.0);
        }
        if (at > uFillAmount)
            discard;
    }
    vec4 texel = texture(uTexture, vUv);
    outColor = uAlphaOnly == 1 ? vec4(uColor.rgb, uColor.a * texel.r) : texel * uColor;
}
)";

// The shadow map's pass: depth only.
constexpr const char* DepthVertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main()
{
    gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// The colour written here goes nowhere: the shadow framebuffer has no colour attachment and its
// draw buffer is set to none. The depth comes from rasterisation.
constexpr const char* DepthFragmentShader = R"(
out vec4 outColor;
void main()
{
    outColor = vec4(1.0);
}
)";

// A triangle that covers the target; the fade mixes in the blend texture by the blend value.
constexpr const char* BlitVertexShader = R"(
out vec2 vUv;
void main()
{
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// The tint multiplies only the source, not the blend texture. A blend of 0.25 gives three quarters
// tinted source and one quarter blend texture; values outside 0 to 1 are clamped.
constexpr const char* BlitFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uBlendTexture;
uniform float uBlend;
uniform vec4 uTint;
out vec4 outColor;
void main()
{
    vec4 source = texture(uSource, vUv) * uTint;
    outColor = mix(source, texture(uBlendTexture, vUv), clamp(uBlend, 0.0, 1.0));
}
)";

// Metres between the eyes of the stereo views.
constexpr float EyeSeparation = 0.064f;
// Point and spot lights a view lights by (the shaders' arrays are this long).
constexpr std::size_t MaxLocalLights = 4;
// A spot light is full within this share of its cone's half angle and fades to nothing at the edge.
constexpr float SpotFullShare = 0.8f;
// The directional light's shadows: texels of the map a side, and metres ahead of the camera they cover.
constexpr int ShadowMapSize = 1024;
// The map covers a square this wide, so with 1024 texels a side one texel spans about 0.02 units.
// Raising the distance without raising the map size makes shadow edges coarser.
constexpr float ShadowDistance = 20;

// The source strings carry no version line, so this header has to be the very first text of every
// shader. It asks the current context which dialect it speaks and so needs one to be current.
std::string ShaderHeader()
{
    // OpenGL ES contexts report a version string that begins with "OpenGL ES"; desktop ones begin
    // with the number. A null string falls through to the desktop header.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es = version != nullptr && std::string_view(version).starts_with("OpenGL ES");
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// A text shorter than the prefix compares unequal, since `substr` stops at the end of the text. An
// empty text is fine too, because position 0 is always valid.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Mirror-once shares the repeating mirror because core OpenGL ES 3.0 has no wrap mode that mirrors
// a single time. A value outside the listed modes also ends in repeat.
GLint WrapOf(TextureWrapMode mode)
{
    switch (mode)
    {
    case TextureWrapMode::Clamp:
        return GL_CLAMP_TO_EDGE;
    case TextureWrapMode::Mirror:
    case TextureWrapMode::MirrorOnce:
        return GL_MIRRORED_REPEAT;
    case TextureWrapMode::Repeat:
        break;
    }
    return GL_REPEAT;
}

// The inverse transpose of the model's 3 x 3 part, which carries normals through a scaling transform,
// up to a positive factor (the shader normalises): the cofactor matrix, whose columns are cross
// products of the model's, signed by the determinant. Column-major, as GL takes it.
std::array<float, 9> NormalMatrixOf(const Matrix4x4& model)
{
    // For a scale of (2, 1, 1) the cross products give the diagonal (1, 2, 2), which is the true
    // inverse transpose (0.5, 1, 1) times the determinant 2. Nothing is divided, so a model
    // flattened to zero on an axis still gives finite numbers.
    const auto column = [&model](int c) { return Vector3(model(0, c), model(1, c), model(2, c)); };
    const Vector3 x = column(0), y = column(1), z = column(2);
    Vector3 cx = Vector3::Cross(y, z), cy = Vector3::Cross(z, x), cz = Vector3::Cross(x, y);
    // The dot product is the determinant, negative when the model mirrors. Without the flip, the
    // normals of a mirrored object would point inward and it would be lit from the wrong side.
    if (Vector3::Dot(x, cx) < 0)
    {
        cx = -cx;
        cy = -cy;
        cz = -cz;
    }
    return {cx.x, cx.y, cx.z, cy.x, cy.y, cy.z, cz.x, cz.y, cz.z};
}

// The screen shows two eyes' views while the current world's headset renders in stereo.
bool StereoScreen()
{
    // Having no current world counts as not stereo, so Blit and the other callers can ask without
    // checking for a world first.
    World* world = World::CurrentOrNull();
    return world != nullptr && world->GetHeadset().StereoEnabled();
}

// How the graphic's canvas shows it; nothing without a canvas.
std::optional<RenderMode> CanvasModeOf(const Graphic& graphic)
{
    // An empty result compares unequal to every render mode, so the gathering code drops a graphic
    // without a canvas with no separate test.
    const Canvas* canvas = graphic.GetCanvas();
    return canvas == nullptr ? std::nullopt : std::optional(canvas->GetRenderMode());
}

// The product of the canvas-group alphas on the object and above it.
float GroupAlpha(const SceneObject& object)
{
    // The walk starts at the object itself and ends at the root. Two nested groups at 0.5 give
    // 0.25, and a disabled or inactive group counts as 1.
    float alpha = 1;
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent())
        if (const auto* group = at->GetSceneObject().GetComponent<CanvasGroup>();
            group != nullptr && group->IsActiveAndEnabled())
            alpha *= group->Alpha();
    return alpha;
}
} // namespace

// Owns one linked GL program together with a cache of its uniform locations. The `Set` overloads
// write to whichever program is in use, so `Use` must come before them; otherwise the values land
// in another program at this one's locations.
class ShaderProgram
{
public:
    ShaderProgram(const char* vertexSource, const char* fragmentSource)
    {
        const std::string header = ShaderHeader();
        const GLuint vertex = Compile(GL_VERTEX_SHADER, header + vertexSource);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, header + fragmentSource);
        program_ = glCreateProgram();
        glAttachShader(program_, vertex);
        glAttachShader(program_, fragment);
        glLinkProgram(program_);
        // A shader that is still attached is only marked for deletion and goes when the program
        // does, so the program's destructor has nothing else to free.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        // The destructor does not run for an object whose constructor throws, so the failed
        // program is deleted by hand before the driver's log is passed on in the exception.
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (linked == 0)
        {
            char log[1024] = {};
            glGetProgramInfoLog(program_, sizeof log, nullptr, log);
            glDeleteProgram(program_);
            throw std::runtime_error(std::string("the renderer's shaders do not link: ") + log);
        }
    }
    ~ShaderProgram() { glDeleteProgram(program_); }
    // A copy would hold the same program name, and the first of the two to be destroyed would
    // delete it under the other.
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    // Asks the driver once per name and remembers the answer, including the -1 for a uniform the
    // linker dropped or never saw; GL silently ignores writes to -1. As the key is an address, the
    // name must be a literal or live as long as the program: a reused buffer would return the
    // location of the text it held before.
    GLint Location(const char* name)
    {
        auto found = locations_.find(name);
        if (found == locations_.end())
            found = locations_.emplace(name, glGetUniformLocation(program_, name)).first;
        return found->second;
    }
    void Set(const char* name, int value) { glUniform1i(Location(name), value); }
    void Set(const char* name, float value) { glUniform1f(Location(name), value); }
    void Set(const char* name, const Color& color) { glUniform4f(Location(name), color.r, color.g, color.b, color.a); }
    void Set(const char* name, const Vector4& v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const Vector3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
    // The elements go up untransposed, so Matrix4x4 has to store them column by column, as the
    // shaders read them.
    void Set(const char* name, const Matrix4x4& m)
    {
        glUniformMatrix4fv(Location(name), 1, GL_FALSE, m.elements.data());
    }
    void SetMatrix3(const char* name, const std::array<float, 9>& m)
    {
        glUniformMatrix3fv(Location(name), 1, GL_FALSE, m.data());
    }
    template <std::size_t N> void Set(const char* name, const std::array<float, N>& values)
    {
        glUniform1fv(Location(name), N, values.data());
    }
    // GL reads N times three consecutive floats from the first element's address, so padding
    // inside Vector3 would shift every later entry. The assertion turns such a change into a build
    // error; the Vector4 overload guards itself alike.
    template <std::size_t N> void Set(const char* name, const std::array<Vector3, N>& values)
    {
        static_assert(sizeof(Vector3) == 3 * sizeof(float));
        glUniform3fv(Location(name), N, &values[0].x);
    }
    template <std::size_t N> void Set(const char* name, const std::array<Vector4, N>& values)
    {
        static_assert(sizeof(Vector4) == 4 * sizeof(float));
        glUniform4fv(Location(name), N, &values[0].x);
    }

private:
    // Returns a shader the caller must delete. On failure the shader is deleted here and the
    // driver's log is thrown.
    static GLuint Compile(GLenum kind, const std::string& source)
    {
        const GLuint shader = glCreateShader(kind);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint compiled = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled == 0)
        {
            char log[1024] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            glDeleteShader(shader);
            throw std::runtime_error(std::string("a renderer shader does not compile: ") + log);
        }
        return shader;
    }

    GLuint program_ = 0;
    // Keyed by the name's address: callers pass literals, so a lookup hashes no text (the same name
    // at another address only adds an entry).
    std::unordered_map<const char*, GLint> locations_;
};

// What lights the scene of one view: the first live directional light, the ambient colours, the fog.
struct GlRenderer::Lighting
{
    // The way the light travels, not the way to it: the mesh shader negates it before comparing it
    // with the normal.
    Vector3 lightDirection{0, 0, 1};
    Vector3 lightColor;
    Vector3 sky, equator, ground;
    // 0 means no fog. Other values reach the shader unchanged: 1 is linear, 2 exponential, and
    // anything else exponential squared.
    int fogMode = 0;
    Vector3 fogColor;
    // Packed for one uniform: x is the start distance, y the end distance, z the density.
    Vector3 fog;
    int shadowMode = 0;
    // Takes world positions to the light's clip space. It is filled only when `shadowMode` is not
    // 0, and the shader ignores its result otherwise.
    Matrix4x4 shadowMatrix;
    int localCount = 0;
    // Parallel arrays: entry i of each describes the same light. All four entries are uploaded
    // every time, but the shader reads only the first `localCount`.
    std::array<Vector3, MaxLocalLights> localPosition, localColor;
    std::array<float, MaxLocalLights> localRange{}, localConeFull{};
    std::array<Vector4, MaxLocalLights> localCone;

    // Folds the intensity into the colour and drops alpha, which plays no part in lighting.
    static Vector3 Rgb(const Color& c, float scale) { return {c.r * scale, c.g * scale, c.b * scale}; }
};

// Builds everything that does not depend on scene content. Shaders that fail to compile or link,
// or a screen size the driver refuses, end construction with an exception, so a finished renderer
// always has its four programs and its screen.
GlRenderer::GlRenderer(RendererFiles files, int screenWidth, int screenHeight)
    : files_(std::move(files)), screenWidth_(screenWidth), screenHeight_(screenHeight)
{
    meshProgram_ = std::make_unique<ShaderProgram>(MeshVertexShader, MeshFragmentShader);
    uiProgram_ = std::make_unique<ShaderProgram>(UiVertexShader, UiFragmentShader);
    blitProgram_ = std::make_unique<ShaderProgram>(BlitVertexShader, BlitFragmentShader);
    depthProgram_ = std::make_unique<ShaderProgram>(DepthVertexShader, DepthFragmentShader);
    // Stays without attributes: the blit triangle computes its corners from the vertex number, yet
    // core profiles refuse to draw with no vertex array bound.
    glGenVertexArrays(1, &emptyVertexArray_);
    glGenVertexArrays(1, &uiVertexArray_);
    glGenBuffers(1, &uiBuffer_);
    glBindVertexArray(uiVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    // The three attributes are position, texture coordinates and rectangle point, two floats each:
    // a stride of 24 bytes with offsets 0, 8 and 16. The vertex array remembers this layout and
    // the buffer, so DrawQuads only has to replace the data. AppendQuad and the other writers must
    // keep to six floats a vertex.
    for (GLuint attribute = 0; attribute < 3; ++attribute)
    {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(attribute * 2 * sizeof(float)));
    }
    glBindVertexArray(0);

    // AttachTarget falls back to 1 x 1 when it fails, which is tolerable for a render texture but
    // not for the screen, so here the failure is fatal.
    if (std::string error; !AttachTarget(screen_, screenWidth_, screenHeight_, error))
        throw std::runtime_error("a screen of " + std::to_string(screenWidth_) + " x " + std::to_string(screenHeight_) +
                                 " pixels: " + error);
    // Stands in for a null texture, so untextured materials and images show their plain colour
    // through the same shader path.
    const unsigned char white[4] = {255, 255, 255, 255};
    Upload(white_, 1, 1, white);
    const unsigned char magenta[4] = {255, 0, 255, 255};
    Upload(magenta_, 1, 1, magenta);
    // Gives the screen defined contents before the first real frame. Installing comes last, so a
    // constructor that throws never leaves a half-built backend registered.
    BeginFrame();
    RenderBackend::Install(this);
}

GlRenderer::~GlRenderer()
{
    // Another backend may have been installed since; only this one's own registration is
    // withdrawn.
    if (RenderBackend::Installed() == this)
        RenderBackend::Install(nullptr);
    for (auto& [id, texture] : textures_)
        Release(texture);
    for (auto& [id, mesh] : meshes_)
        Release(mesh);
    Release(screen_);
    Release(white_);
    Release(magenta_);
    if (fontTexture_)
        Release(*fontTexture_);
    glDeleteVertexArrays(1, &emptyVertexArray_);
    glDeleteVertexArrays(1, &uiVertexArray_);
    glDeleteBuffers(1, &uiBuffer_);
    // Both names stay 0 if no view ever cast shadows, and GL ignores deleting name 0.
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
}

// Also serves entries that have only some of the three objects, since GL skips zero names.
// Resetting the record makes a second call harmless and forgets the cached filter and wrap, which
// belonged to the deleted texture.
void GlRenderer::Release(GpuTexture& gpu)
{
    glDeleteTextures(1, &gpu.texture);
    glDeleteFramebuffers(1, &gpu.framebuffer);
    glDeleteRenderbuffers(1, &gpu.depth);
    gpu = GpuTexture{};
}

void GlRenderer::Release(GpuMesh& mesh)
{
    // `buffers[0]` holds the vertices and `buffers[1]` the indices; one call deletes both.
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(2, mesh.buffers);
    mesh = GpuMesh{};
}

// Call this once before the frame's views. It frees GL objects, so it must not run between
// gathering and drawing, when the draw items still point at cached meshes.
void GlRenderer::BeginFrame()
{
    // What belongs to a destroyed texture or mesh goes with it.
    for (auto at = textures_.begin(); at != textures_.end();)
        if (at->second.owner)
            ++at;
        else
        {
            Release(at->second);
            // `erase` returns the entry after the removed one, so the loop advances in just one of
            // its branches.
            at = textures_.erase(at);
        }
    for (auto at = meshes_.begin(); at != meshes_.end();)
        if (at->second.owner)
            ++at;
        else
        {
            Release(at->second);
            at = meshes_.erase(at);
        }
    // The frame starts opaque black, which is what remains wherever no camera draws or clears.
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    glViewport(0, 0, screenWidth_, screenHeight_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Creates the texture if need be and replaces its whole image. A null `pixels` only reserves
// storage with undefined contents, as render targets need. The texture stays bound on the active
// unit, so whoever has other units in use must choose the unit first. No mipmaps are made;
// BindTexture sets filters that need none.
void GlRenderer::Upload(GpuTexture& gpu, int width, int height, const unsigned char* pixels)
{
    if (gpu.texture == 0)
        glGenTextures(1, &gpu.texture);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    gpu.width = width;
    gpu.height = height;
    // One pixel with alpha below 255 is enough to send materials using the texture to the sorted,
    // blended pass. Alpha is every fourth byte starting at index 3. Storage without pixels counts
    // as opaque, so a render texture never makes its material translucent.
    gpu.translucent = false;
    if (pixels != nullptr)
        for (std::size_t i = 3; i < static_cast<std::size_t>(width) * height * 4; i += 4)
            if (pixels[i] != 255)
            {
                gpu.translucent = true;
                break;
            }
}

// Takes RGBA bytes with the top row first; `pixels` must hold width x height x 4 of them. For an
// image three rows high, row 0 is copied to row 2, row 1 stays and row 2 goes to row 0.
void GlRenderer::UploadTopDown(GpuTexture& gpu, int width, int height, const std::vector<unsigned char>& pixels)
{
    // Texture coordinates run upward (v = 0 is the bottom row), so the last row goes first.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // A member buffer shared with UploadPixels. It keeps its capacity, so repeated uploads of
    // similar size do not allocate.
    uploadBytes_.resize(pixels.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(uploadBytes_.data() + static_cast<std::size_t>(height - 1 - y) * row,
                    pixels.data() + static_cast<std::size_t>(y) * row, row);
    Upload(gpu, width, height, uploadBytes_.data());
}

// `pixels` must hold width x height entries, because GL reads that many whatever the vector's
// length.
void GlRenderer::UploadPixels(GpuTexture& gpu, int width, int height, const std::vector<Color32>& pixels)
{
    // Both run from the bottom row up (texture coordinates run upward, v = 0 is the bottom row).
    uploadBytes_.resize(pixels.size() * 4);
    // Copying channel by channel fixes the byte order as RGBA without relying on how Color32 is
    // laid out.
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        uploadBytes_[i * 4] = pixels[i].r;
        uploadBytes_[i * 4 + 1] = pixels[i].g;
        uploadBytes_[i * 4 + 2] = pixels[i].b;
        uploadBytes_[i * 4 + 3] = pixels[i].a;
    }
    Upload(gpu, width, height, uploadBytes_.data());
}

// Gives the record colour storage, a depth buffer and a framebuffer of one size, reusing GL names
// it already has. `error` must be empty on entry, since the result is simply whether it still is.
// The framebuffer is left bound, so DrawView gathers before it binds its own target.
bool GlRenderer::AttachTarget(GpuTexture& gpu, int width, int height, std::string& error)
{
    // The size asked for is kept even when the fallback is used. TextureOf compares against it, so
    // a refused size is tried and logged once instead of at every use.
    gpu.requestedWidth = width;
    gpu.requestedHeight = height;
    GLint maxTexture = 0, maxRenderbuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    // Colour lives in a texture and depth in a renderbuffer, and each has its own limit; the
    // smaller one binds both.
    const int limit = std::min(maxTexture, maxRenderbuffer);
    // Checked before anything is allocated: sizes come from authored files and the command line.
    if (width > limit || height > limit ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 > MaxImageBytes)
    {
        error = "the GL driver draws into at most " + std::to_string(limit) + " x " + std::to_string(limit) +
                " pixels and 256 MB";
        // The record still becomes a complete target, so later drawing and sampling work on one
        // pixel instead of failing.
        width = height = 1;
    }
    Upload(gpu, width, height, nullptr);
    if (gpu.framebuffer == 0)
        glGenFramebuffers(1, &gpu.framebuffer);
    if (gpu.depth == 0)
        glGenRenderbuffers(1, &gpu.depth);
    // Depth gets the size just used for the colour texture, so a resize always replaces both.
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
    // The driver is asked only if the size passed, so the first message is not overwritten.
    if (error.empty() && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        error = "the GL driver cannot make a frame buffer of that size";
    return error.empty();
}

// Returns the GPU record for a texture, uploading or resizing it first where needed. It may
// therefore bind textures and framebuffers, and callers resolve their textures before they bind
// for a draw. Standard maps keep references valid through insertions, which lets Blit hold two
// records at once.
GlRenderer::GpuTexture& GlRenderer::TextureOf(Texture* texture)
{
    if (texture == nullptr)
        return white_;
    auto [entry, added] = textures_.try_emplace(texture->InstanceID());
    GpuTexture& gpu = entry->second;
    if (auto* target = dynamic_cast<RenderTexture*>(texture))
    {
        // The target's size is compared on every use, so changing it in code reallocates the
        // storage at the next use, and the old contents are lost.
        std::string error;
        if ((added || gpu.requestedWidth != target->Width() || gpu.requestedHeight != target->Height()) &&
            !AttachTarget(gpu, target->Width(), target->Height(), error))
            Log::Error("Render texture '" + target->Name() + "' (" + std::to_string(target->Width()) + " x " +
                           std::to_string(target->Height()) + "): " + error + "; it is drawn as 1 x 1",
                       target);
    }
    else if (const auto* image = dynamic_cast<const Texture2D*>(texture);
             image != nullptr && image->PixelsVersion() != gpu.version && !image->Pixels32().empty())
    {
        // Pixels set in code and applied (video frames) replace the image, each change uploaded once.
        UploadPixels(gpu, image->Width(), image->Height(), image->Pixels32());
        // Remembering the version makes later calls skip the upload until the pixels are applied
        // again.
        gpu.version = image->PixelsVersion();
    }
    else if (added)
        UploadImage(gpu, *texture);
    // Set on every path: BindTexture reads filter and wrap mode through it, and BeginFrame frees
    // the entry once it no longer refers to a live texture.
    gpu.owner = texture;
    return gpu;
}

// Runs only when the texture's entry is new, so a missing or broken file is read and reported once
// and then stays magenta.
void GlRenderer::UploadImage(GpuTexture& gpu, const Texture& texture)
{
    const auto* image = dynamic_cast<const Texture2D*>(&texture);
    const std::string path = image == nullptr ? std::string() : image->ImagePath();
    const unsigned char white[4] = {255, 255, 255, 255}, magenta[4] = {255, 0, 255, 255};
    // A texture that is not a Texture2D, or has no image path, becomes a single white pixel, with
    // no error logged.
    if (path.empty())
    {
        Upload(gpu, 1, 1, white);
        return;
    }
    std::string error;
    std::optional<RgbaImage> pixels;
    // Absolute paths and any path with a ".." part are refused, even where the result would still
    // lie inside the project: "Art/../Art/a.png" fails. Whole parts are compared, so a file called
    // "a..b.png" is accepted.
    const std::filesystem::path relative(path);
    if (relative.is_absolute() ||
        std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; }))
        error = "the image path must name a file inside the project";
    else
        pixels = ReadImageFile(files_.projectRoot / relative, error);
    if (pixels)
        UploadTopDown(gpu, pixels->width, pixels->height, pixels->pixels);
    else
    {
        Log::Error(path + ": " + error + "; texture '" + texture.Name() + "' draws magenta", &texture);
        Upload(gpu, 1, 1, magenta);
    }
}

// Leaves `unit` active, and a later upload would bind there; Blit therefore returns to unit 0
// after using unit 1.
void GlRenderer::BindTexture(GpuTexture& gpu, int unit)
{
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    // The screen, the white pixel and the font texture have no owner and get linear filtering with
    // clamped edges.
    const Texture* owner = gpu.owner.GetIfPresent();
    const bool point = owner != nullptr && owner->GetFilterMode() == FilterMode::Point;
    const GLint wrap = owner == nullptr ? GL_CLAMP_TO_EDGE : WrapOf(owner->WrapMode());
    const GLint filter = point ? GL_NEAREST : GL_LINEAR;
    // Each change makes the driver check the texture again before the next draw.
    if (gpu.filter != filter)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gpu.filter = filter;
    }
    if (gpu.wrap != wrap)
    {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gpu.wrap = wrap;
    }
}

// Returns the uploaded form of a mesh, or null if it cannot be drawn. The upload happens once per
// instance ID, and later calls return it without looking at the mesh's data again. The pointer
// stays valid until BeginFrame drops the mesh, so draw items may hold it for the length of a view.
const GlRenderer::GpuMesh* GlRenderer::MeshOf(const Mesh& mesh)
{
    if (auto found = meshes_.find(mesh.InstanceID()); found != meshes_.end())
        return &found->second;
    if (badMeshes_.contains(mesh.InstanceID()))
        return nullptr;
    const auto count = mesh.Vertices().size();
    std::vector<unsigned> indices;
    // A negative index turns into a huge unsigned one here, but the checks below look at the
    // original list and reject it before anything is uploaded.
    for (int index : mesh.Triangles())
        indices.push_back(static_cast<unsigned>(index));
    // Without a triangle list each three vertices in turn make a triangle: seven vertices give
    // two, and the last is left over. Writing `i + 2 < count` avoids `count - 2`, which would wrap
    // round for fewer than two vertices.
    if (mesh.Triangles().empty())
        for (unsigned i = 0; i + 2 < count; i += 3)
            indices.insert(indices.end(), {i, i + 1, i + 2});
    // GL would read past the vertex buffer for an index out of range, and the interleaving below
    // indexes normals and coordinates by vertex, so all of this has to hold before going on. Empty
    // normals or coordinates are allowed.
    std::string problem;
    if (mesh.Triangles().size() % 3 != 0)
        problem = "its triangle list is not a multiple of three long";
    else if (std::any_of(mesh.Triangles().begin(), mesh.Triangles().end(),
                         [count](int index) { return index < 0 || static_cast<std::size_t>(index) >= count; }))
        problem = "a triangle names a vertex it does not have";
    else if ((!mesh.Normals().empty() && mesh.Normals().size() != count) ||
             (!mesh.GetUVs(0).empty() && mesh.GetUVs(0).size() != count))
        problem = "its normals or texture coordinates do not match its vertices one to one";
    if (!problem.empty())
    {
        Log::Error("Mesh '" + mesh.Name() + "' cannot be drawn: " + problem, &mesh);
        // Remembered so that the message is logged once and the checks are not repeated every
        // frame.
        badMeshes_.insert(mesh.InstanceID());
        return nullptr;
    }
    // Interleaved: position, normal, texture coordinates.
    std::vector<float> vertices;
    vertices.reserve(count * 8);
    for (std::size_t i = 0; i < count; ++i)
    {
        const Vector3& p = mesh.Vertices()[i];
        // A missing normal becomes zero, which the shader lights with the equator colour alone.
        // Missing coordinates all sample the same point of the texture.
        const Vector3 n = mesh.Normals().empty() ? Vector3() : mesh.Normals()[i];
        const Vector2 uv = mesh.GetUVs(0).empty() ? Vector2() : mesh.GetUVs(0)[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    GpuMesh gpu;
    // The owner handle needs a non-const pointer; the mesh itself is not changed.
    gpu.owner = const_cast<Mesh*>(&mesh);
    gpu.indexCount = static_cast<int>(indices.size());
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(2, gpu.buffers);
    // The vertex array must be bound first: it records the index buffer binding and the attribute
    // layout, so DrawMesh has to bind nothing else.
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
    // Eight floats make 32 bytes a vertex, with the normal at byte 12 and the texture coordinates
    // at byte 24.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    // Unbound at once, so that a later index buffer binding cannot change this mesh's vertex
    // array.
    glBindVertexArray(0);
    return &meshes_.emplace(mesh.InstanceID(), gpu).first->second;
}

// A null target means the screen.
void GlRenderer::BindTarget(RenderTexture* target)
{
    if (target == nullptr)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
        glViewport(0, 0, screenWidth_, screenHeight_);
        return;
    }
    // May create or resize the target. The viewport takes the record's size, not the target's own,
    // because they differ when the driver refused the size and the record is 1 x 1.
    GpuTexture& gpu = TextureOf(target);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glViewport(0, 0, gpu.width, gpu.height);
}

// Renders what one camera sees into `target`, or into the screen if it is null. The order matters:
// lights come out of the gathering, the shadow map needs the opaque list, and both may bind other
// framebuffers, so the target is bound after them.
void GlRenderer::DrawView(Camera& camera, RenderTexture* target)
{
    Lighting lighting;
    const float intensity = RenderSettings::AmbientIntensity();
    // Flat and custom ambient put one colour into all three slots, so the shader's blend by the
    // normal's height gives the same light on every side.
    const bool flat = RenderSettings::GetAmbientMode() == AmbientMode::Flat ||
                      RenderSettings::GetAmbientMode() == AmbientMode::Custom;
    lighting.sky = Lighting::Rgb(flat ? RenderSettings::AmbientLight() : RenderSettings::AmbientSkyColor(), intensity);
    lighting.equator =
        Lighting::Rgb(flat ? RenderSettings::AmbientLight() : RenderSettings::AmbientEquatorColor(), intensity);
    lighting.ground =
        Lighting::Rgb(flat ? RenderSettings::AmbientLight() : RenderSettings::AmbientGroundColor(), intensity);
    if (RenderSettings::Fog())
    {
        lighting.fogMode = static_cast<int>(RenderSettings::GetFogMode());
        lighting.fogColor = Lighting::Rgb(RenderSettings::FogColor(), 1);
        lighting.fog =
            Vector3(RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance(), RenderSettings::FogDensity());
    }

    // The lists are members so that their storage carries over from view to view. They are valid
    // only until the next DrawView, which clears them.
    opaque_.clear();
    translucent_.clear();
    graphics_.clear();
    cameraGraphics_.clear();
    light_ = nullptr;
    localLights_.clear();
    // A null material counts as opaque, so these two values agree and the first renderer is judged
    // correctly even if it has no material.
    lastGathered_ = nullptr;
    lastTranslucent_ = false;
    for (const auto& scene : World::Current().Scenes())
        scene->VisitRootObjects([&](const SceneObject& root) { Gather(root, Matrix4x4::Identity(), camera); });
    if (light_ != nullptr)
    {
        // Without a directional light the defaults of Lighting stay in place.
        lighting.lightDirection = light_->GetTransform().Rotation() * Vector3::Forward();
        lighting.lightColor = Lighting::Rgb(light_->GetColor(), light_->Intensity());
    }
    for (const Light* light : localLights_)
    {
        // Gather stops at MaxLocalLights, so the index cannot run past the arrays.
        const auto i = static_cast<std::size_t>(lighting.localCount++);
        lighting.localPosition[i] = light->GetTransform().Position();
        lighting.localColor[i] = Lighting::Rgb(light->GetColor(), light->Intensity());
        // The shader divides by the squared range, so it must not be zero.
        lighting.localRange[i] = std::max(light->Range(), 0.0001f);
        const Vector3 direction = light->GetTransform().Rotation() * Vector3::Forward();
        // A point light lights every way: its cone's edge lies past the back.
        float edge = -2, full = -1.5f;
        if (light->Type() == LightType::Spot)
        {
            // Kept between 1 and 179 degrees across, so the fade's edge and full cone stay apart.
            const float half = std::clamp(light->SpotAngle(), 1.0f, 179.0f) * 0.5f * (std::numbers::pi_v<float> / 180);
            // A 60 degree spot has a half angle of 30, so its light starts at cosine 0.866 and is
            // full from cosine 0.914, at 24 degrees. The narrower angle has the larger cosine,
            // which keeps the two in the order `smoothstep` needs.
            edge = std::cos(half);
            full = std::cos(half * SpotFullShare);
        }
        lighting.localCone[i] = Vector4(direction.x, direction.y, direction.z, edge);
        lighting.localConeFull[i] = full;
    }
    // Far to near, each over what lies behind it; translucent surfaces do not hide what comes after.
    // Equal distances keep scene order (a sort that allocates nothing, unlike a stable one).
    const auto farFirst = [](const auto& a, const auto& b) {
        return std::get<0>(a) > std::get<0>(b) || (std::get<0>(a) == std::get<0>(b) && std::get<1>(a) < std::get<1>(b));
    };
    std::sort(translucent_.begin(), translucent_.end(),
              [&farFirst](const DrawItem& a, const DrawItem& b)
              { return farFirst(std::tie(a.distance, a.order), std::tie(b.distance, b.order)); });
    std::sort(graphics_.begin(), graphics_.end(), farFirst);

    // Only opaque meshes cast shadows. With none in the list the pass is skipped and the mode
    // stays 0, which the shader takes as fully lit.
    if (light_ != nullptr && light_->Shadows() != LightShadows::None && !opaque_.empty())
    {
        lighting.shadowMode = light_->Shadows() == LightShadows::Hard ? 1 : 2;
        lighting.shadowMatrix = DrawShadowMap(camera, *light_);
    }
    BindTarget(target);
    const Matrix4x4 view = camera.WorldToCameraMatrix();
    if (target != nullptr || !StereoScreen())
    {
        DrawScene(camera, view, lighting);
        // The size actually allocated, so the canvas matches the viewport even when the target
        // fell back to 1 x 1.
        const GpuTexture& drawn = target != nullptr ? TextureOf(target) : screen_;
        DrawScreenGraphics(cameraGraphics_, drawn.width, drawn.height);
        return;
    }
    // A headset in stereo shows one view per eye side by side on the screen, each from its own eye.
    glEnable(GL_SCISSOR_TEST);
    for (const int side : {0, 1})
    {
        SetEyeViewport(side);
        // Moving the view by +0.032 shifts the world to the right, which is what the left eye
        // sees; the right eye gets -0.032. Both eyes reuse the same lists, sorting and shadow map.
        const float shift = (side == 0 ? 0.5f : -0.5f) * EyeSeparation;
        DrawScene(camera, Matrix4x4::Translate(Vector3(shift, 0, 0)) * view, lighting);
        // Camera canvases get no eye shift, so they sit at the same place in both halves.
        DrawScreenGraphics(cameraGraphics_, screenWidth_ / 2, screenHeight_);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, screenWidth_, screenHeight_);
}

// Draws the depth of the opaque list as seen along the light, and returns the matrix with which
// the mesh shader finds a point in the map. The framebuffer, viewport and program are left
// changed. The list is not culled to the camera's view, so objects outside it can still cast
// shadows into it.
Matrix4x4 GlRenderer::DrawShadowMap(const Camera& camera, const Light& light)
{
    // Made on the first view that needs it and kept until the renderer is destroyed.
    if (shadowTexture_ == 0)
    {
        glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Depth textures are read texel by texel.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &shadowFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        // The framebuffer has depth only, so colour drawing and reading are switched off to match.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    // A box ShadowDistance across, centred half of it ahead of the camera, seen along the light from
    // far enough behind to hold what stands between the light and the box.
    const Transform& eye = camera.GetTransform();
    // With a distance of 20 the box is centred 10 units ahead of the camera and the light's
    // viewpoint lies 40 units before that centre. The depth range of 0 to 80 then puts the centre
    // in its middle.
    const Vector3 centre = eye.Position() + eye.Rotation() * Vector3::Forward() * (ShadowDistance / 2);
    const Quaternion turn = light.GetTransform().Rotation();
    const Vector3 from = centre - turn * Vector3::Forward() * (ShadowDistance * 2);
    // The inverse leaves the light's forward along +z, while the GL projection looks along -z;
    // scaling z by -1 joins the two.
    const Matrix4x4 lightView =
        Matrix4x4::Scale(Vector3(1, 1, -1)) * Matrix4x4::TRS(from, turn, Vector3::One()).Inverse();
    const float half = ShadowDistance / 2;
    const Matrix4x4 lightViewProjection = Matrix4x4::Ortho(-half, half, -half, half, 0, ShadowDistance * 4) * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, ShadowMapSize, ShadowMapSize);
    // Depth writing has to be on before the clear as well as for the draws, because `glClear`
    // leaves the depth buffer alone while the mask is off.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushed back a little, so lit surfaces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2, 4);
    depthProgram_->Use();
    depthProgram_->Set("uLightViewProjection", lightViewProjection);
    for (const DrawItem& item : opaque_)
    {
        depthProgram_->Set("uModel", item.model);
        glBindVertexArray(item.mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    // The offset would otherwise carry over into the ordinary passes and push their surfaces back.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return lightViewProjection;
}

// On a screen 1920 wide, side 0 covers columns 0 to 959 and side 1 covers 960 to 1919. The scissor
// box takes effect only where the caller has enabled the scissor test.
void GlRenderer::SetEyeViewport(int side)
{
    const int half = screenWidth_ / 2;
    glViewport(side * half, 0, half, screenHeight_);
    glScissor(side * half, 0, half, screenHeight_);
}

// Draws the gathered lists once for one view matrix; DrawView calls it once per eye in stereo. It
// expects the target and viewport to be set already, and takes `view` separately because an eye's
// view differs from the camera's own.
void GlRenderer::DrawScene(const Camera& camera, const Matrix4x4& view, const Lighting& lighting)
{
    glEnable(GL_DEPTH_TEST);
    // An earlier pass may have turned depth writing off, and then the clears below would not touch
    // the depth buffer.
    glDepthMask(GL_TRUE);
    // Triangles show from both sides, so winding does not matter.
    glDisable(GL_CULL_FACE);
    switch (camera.ClearFlags())
    {
    // The sky case clears to the background colour as well, which is what shows if there is no sky
    // material to draw.
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
    {
        const Color background = camera.BackgroundColor();
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    // Keeps the colours already drawn, so this camera's view goes over an earlier one without
    // being hidden by its depth.
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    // What is the same for every renderer of the view is set once.
    const Matrix4x4 projection = camera.ProjectionMatrix();
    meshProgram_->Use();
    meshProgram_->Set("uView", view);
    meshProgram_->Set("uProjection", projection);
    meshProgram_->Set("uLightDirection", lighting.lightDirection);
    meshProgram_->Set("uLightColor", lighting.lightColor);
    meshProgram_->Set("uAmbientSky", lighting.sky);
    meshProgram_->Set("uAmbientEquator", lighting.equator);
    meshProgram_->Set("uAmbientGround", lighting.ground);
    meshProgram_->Set("uLocalLightCount", lighting.localCount);
    meshProgram_->Set("uLocalPosition", lighting.localPosition);
    meshProgram_->Set("uLocalColor", lighting.localColor);
    meshProgram_->Set("uLocalRange", lighting.localRange);
    meshProgram_->Set("uLocalCone", lighting.localCone);
    meshProgram_->Set("uLocalConeFull", lighting.localConeFull);
    meshProgram_->Set("uFogMode", lighting.fogMode);
    meshProgram_->Set("uFogColor", lighting.fogColor);
    meshProgram_->Set("uFog", lighting.fog);
    meshProgram_->Set("uTexture", 0);
    meshProgram_->Set("uShadowMode", lighting.shadowMode);
    meshProgram_->Set("uShadowMatrix", lighting.shadowMatrix);
    // Unit 1 gets the white pixel when there are no shadows, so the sampler does not keep a map
    // from another view. The mode of 0 makes the shader return before it would read it.
    meshProgram_->Set("uShadowMap", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lighting.shadowMode != 0 ? shadowTexture_ : white_.texture);
    // Materials may upload textures while drawing, and uploads bind on the active unit; with unit
    // 1 active they would replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
    // UI and blits since the last view may have bound other textures to unit 0, so the first item
    // must set its material again even if it is the same one.
    applied_.reset();
    glDisable(GL_BLEND);
    if (camera.ClearFlags() == CameraClearFlags::Skybox)
        DrawSky(camera, lighting);
    DrawItems(opaque_);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage. A half transparent surface over an
    // opaque pixel leaves 0.5 + 0.5 x 1 = 1; with the colour factors it would be 0.25 + 0.5 = 0.75
    // and punch a hole in the target's alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent surfaces are still tested against opaque depth but write none, so one cannot
    // block another drawn after it.
    glDepthMask(GL_FALSE);
    DrawItems(translucent_);
    const Matrix4x4 viewProjection = projection * view;
    // World-space UI comes last because DrawGraphic switches to another program. It is tested
    // against opaque depth, so walls hide it.
    for (const auto& [distance, order, graphic] : graphics_)
        DrawGraphic(*graphic, viewProjection);
    // Put back for whatever draws or clears next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Decides which list a renderer joins. A missing material is opaque, since ApplyMaterial draws it
// in solid magenta.
bool GlRenderer::IsTranslucent(const Material* material)
{
    if (material == nullptr)
        return false;
    const MaterialProperties& values = material->Properties();
    // Looked up once, on the first call, and shared by all later ones.
    static const int colorId = Shader::PropertyToID("_Color"), textureId = Shader::PropertyToID("_MainTex");
    // The colour counts only if the shader declares it or the material holds a value of its own;
    // ApplyMaterial uses the same rule and otherwise draws white.
    if ((values.HasProperty(colorId) || values.HasOwnValue(colorId)) && values.GetColor(colorId).a < 1)
        return true;
    // Whether a texture is translucent is known only once its pixels have been scanned, so this
    // may cause the upload while gathering.
    Texture* texture = values.GetTexture(textureId);
    return texture != nullptr && TextureOf(texture).translucent;
}

// Visits an object and then its children, building each world matrix from the parent's, so no
// object has to walk up its own parents for it. An inactive object hides its whole subtree.
void GlRenderer::Gather(const SceneObject& object, const Matrix4x4& parentToWorld, const Camera& camera)
{
    if (!object.ActiveSelf())
        return;
    const Transform& transform = object.GetTransform();
    const Matrix4x4 model =
        parentToWorld * Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
    // A renderer draws the mesh of the object's first mesh filter.
    const Mesh* mesh = nullptr;
    // Found before the main loop, so a renderer works whether it stands before or after its mesh
    // filter among the components.
    for (const auto& component : object.Components())
        if (!component->IsDestroyed() && MeshFilter::StaticType().IsAssignableFrom(component->GetType()))
        {
            mesh = static_cast<const MeshFilter&>(*component).SharedMesh();
            break;
        }
    const Vector3 eye = camera.GetTransform().Position();
    // The camera draws the renderers and graphics of the layers in its culling mask; lights light all.
    const bool seen = ((static_cast<unsigned>(camera.CullingMask()) >> object.Layer()) & 1u) != 0;
    for (const auto& component : object.Components())
    {
        if (!component->IsActiveAndEnabled())
            continue;
        const TypeInfo& type = component->GetType();
        if (Renderer::StaticType().IsAssignableFrom(type))
        {
            if (seen)
                GatherRenderer(static_cast<const Renderer&>(*component), mesh, model, eye);
        }
        else if (Graphic::StaticType().IsAssignableFrom(type))
        {
            if (!seen)
                continue;
            const auto& graphic = static_cast<const Graphic&>(*component);
            const auto mode = CanvasModeOf(graphic);
            // Squared distance sorts the same as distance. The index, taken before the entry is
            // added, settles ties in scene order.
            if (mode == RenderMode::WorldSpace)
                graphics_.emplace_back((graphic.GetTransform().Position() - eye).SqrMagnitude(), graphics_.size(),
                                       &graphic);
            else if (mode == RenderMode::ScreenSpaceCamera)
            {
                // A camera canvas without a camera shows in the main camera's view.
                const Camera* shownBy = graphic.GetCanvas()->WorldCamera();
                // Overlay canvases match neither branch here; DrawOverlay collects them by itself.
                if (shownBy == &camera || (shownBy == nullptr && Camera::Main() == &camera))
                    cameraGraphics_.push_back(&graphic);
            }
        }
        else if (&type == &Light::StaticType())
        {
            const auto* light = static_cast<const Light*>(component.get());
            if (light->Type() != LightType::Directional)
            {
                // The first four point or spot lights in scene order are used, however near or far
                // they are. Likewise the first directional light wins.
                if (localLights_.size() < MaxLocalLights)
                    localLights_.push_back(light);
            }
            else if (light_ == nullptr)
                light_ = light;
        }
    }
    for (const auto& child : object.Children())
        Gather(*child, model, camera);
}

// Turns a renderer into a draw item in the opaque or the translucent list. An object without a
// mesh, or with one that is rejected or empty, adds nothing.
void GlRenderer::GatherRenderer(const Renderer& renderer, const Mesh* mesh, const Matrix4x4& model, const Vector3& eye)
{
    const GpuMesh* gpu = mesh == nullptr ? nullptr : MeshOf(*mesh);
    if (gpu == nullptr || gpu->indexCount == 0)
        return;
    DrawItem item{gpu, renderer.SharedMaterial(), model};
    // Neighbouring renderers often share a material, so the last answer is kept to save repeating
    // the property lookups.
    if (item.material != lastGathered_)
    {
        lastGathered_ = item.material;
        lastTranslucent_ = IsTranslucent(item.material);
    }
    if (!lastTranslucent_)
    {
        opaque_.push_back(item);
        return;
    }
    // The distance is measured to the object's origin, the matrix's fourth column, not to its
    // nearest surface.
    item.distance = (Vector3(model(0, 3), model(1, 3), model(2, 3)) - eye).SqrMagnitude();
    item.order = translucent_.size();
    translucent_.push_back(item);
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items)
{
    for (const DrawItem& item : items)
    {
        // Uniforms and texture stay set between draws, so runs of items with the same material set
        // them once. After a reset nothing compares equal, not even a null material, so the first
        // item always applies its own.
        if (applied_ != item.material)
            ApplyMaterial(item.material);
        DrawMesh(*item.mesh, item.model);
    }
}

// Sets the uniforms that depend on the material; the mesh program must be in use. A null material
// draws in lit magenta, so the gap is visible.
void GlRenderer::ApplyMaterial(const Material* material)
{
    static const int colorId = Shader::PropertyToID("_Color"), textureId = Shader::PropertyToID("_MainTex"),
                     transformId = Shader::PropertyToID("_MainTex_ST");
    Color color = Color::White();
    // The first two numbers scale the texture coordinates and the last two shift them, so this
    // default leaves them alone.
    Vector4 textureST(1, 1, 0, 0);
    Texture* texture = nullptr;
    bool lit = true;
    if (material == nullptr)
        color = Color(1, 0, 1, 1);
    else
    {
        const MaterialProperties& values = material->Properties();
        if (values.HasProperty(colorId) || values.HasOwnValue(colorId))
            color = values.GetColor(colorId);
        if (values.HasProperty(transformId) || values.HasOwnValue(transformId))
            textureST = values.GetVector(transformId);
        texture = values.GetTexture(textureId);
        const Shader* shader = values.GetShader();
        // Only the start of the shader's name decides this: "Unlit/" followed by anything is drawn
        // without light, and a material with no shader is lit.
        lit = shader == nullptr || !StartsWith(shader->Name(), "Unlit/");
    }
    meshProgram_->Set("uTextureST", textureST);
    meshProgram_->Set("uColor", color);
    meshProgram_->Set("uLit", lit ? 1 : 0);
    BindTexture(TextureOf(texture), 0);
    applied_ = material;
}

void GlRenderer::DrawMesh(const GpuMesh& mesh, const Matrix4x4& model)
{
    meshProgram_->Set("uModel", model);
    // Recomputed for each draw, since it depends on the model's scale and turn.
    meshProgram_->SetMatrix3("uNormalMatrix", NormalMatrixOf(model));
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

// Draws the sky material on an inward-facing sphere around the camera. If there is no sky or its
// mesh is unusable it draws nothing, and the background colour already cleared remains.
void GlRenderer::DrawSky(const Camera& camera, const Lighting& lighting)
{
    const auto* sky = dynamic_cast<const Material*>(RenderSettings::Skybox().GetIfPresent());
    const GpuMesh* sphere = sky == nullptr ? nullptr : MeshOf(Mesh::Primitive(PrimitiveType::InwardSphere));
    if (sphere == nullptr)
        return;
    // Behind everything, around the eye, unlit and clear of the fog; within the far plane.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    ApplyMaterial(sky);
    // Not the sky material's own state: the next renderer sets its material anew.
    applied_.reset();
    // These must follow ApplyMaterial, which sets `uLit` from the shader's name. Fog is put back
    // below for the meshes; `uLit` needs no such step, because the reset makes the next item set
    // it.
    meshProgram_->Set("uLit", 0);
    meshProgram_->Set("uFogMode", 0);
    // A far clip of 100 gives a scale of 150, so a sphere one unit across reaches 75 units from
    // the eye, inside the far plane.
    const float diameter = camera.FarClip() * 1.5f;
    DrawMesh(*sphere, Matrix4x4::TRS(camera.GetTransform().Position(), Quaternion::Identity(),
                                     Vector3(diameter, diameter, diameter)));
    meshProgram_->Set("uFogMode", lighting.fogMode);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Draws one text or image. `projectionToWorld` takes world positions to clip space: the camera's
// view and projection for world canvases, or a pixel projection for screen ones. Target, blending
// and depth state are the caller's.
void GlRenderer::DrawGraphic(const Graphic& graphic, const Matrix4x4& projectionToWorld)
{
    const Rect rect = graphic.GetRect();
    // Written as a negation so that NaN sizes are refused too. AppendQuad and AppendSlices divide
    // by sizes that this keeps above zero.
    if (!(rect.width > 0) || !(rect.height > 0))
        return;
    Color color = graphic.GetColor();
    color.a *= GroupAlpha(graphic.GetSceneObject());
    uiProgram_->Use();
    uiProgram_->Set("uModelViewProjection", projectionToWorld * graphic.GetTransform().LocalToWorldMatrix());
    uiProgram_->Set("uColor", color);
    uiProgram_->Set("uTexture", 0);
    // Uniforms keep their values from one graphic to the next, so the special modes are switched
    // off here and turned on again only where needed.
    uiProgram_->Set("uAlphaOnly", 0);
    uiProgram_->Set("uFillMethod", -1);

    // A quad over the rectangle, with the texture's region `uv` (x, y, width, height).
    const auto rectangle = [&](const Rect& uv)
    {
        uiVertices_.clear();
        AppendQuad(rect, rect, uv);
        DrawQuads(uiVertices_);
    };

    if (const auto* text = dynamic_cast<const Text*>(&graphic))
    {
        // Text is left out when there is no font to draw with. The check has to come before
        // `font_` and `fontTexture_` are used.
        if (FontToDraw() == nullptr)
            return;
        font_->Layout(text->GetText(), text->FontSize(), rect, glyphs_);
        uiVertices_.clear();
        for (const GlyphQuad& q : glyphs_)
            for (int index : {0, 1, 2, 0, 2, 3})
            {
                // The corners run bottom left, bottom right, top right, top left, so 1 and 2 lie
                // to the right and 2 and 3 at the top. The rectangle point is left at 0, as text
                // is never filled partially.
                const bool right = index == 1 || index == 2, top = index >= 2;
                uiVertices_.insert(uiVertices_.end(), {right ? q.x1 : q.x0, top ? q.y1 : q.y0, right ? q.s1 : q.s0,
                                                       top ? q.t1 : q.t0, 0, 0});
            }
        // The font texture's red channel is taken as coverage: it scales the colour's alpha and
        // leaves the colour as it is.
        uiProgram_->Set("uAlphaOnly", 1);
        BindTexture(*fontTexture_, 0);
        DrawQuads(uiVertices_);
        return;
    }
    if (const auto* raw = dynamic_cast<const RawImage*>(&graphic))
    {
        BindTexture(TextureOf(raw->GetTexture()), 0);
        rectangle(raw->UVRect());
        return;
    }
    Rect uv(0, 0, 1, 1);
    Texture* texture = nullptr;
    if (const auto* image = dynamic_cast<const Image*>(&graphic))
    {
        const Sprite* sprite = image->GetSprite();
        if (sprite != nullptr && sprite->GetTexture() != nullptr)
        {
            texture = sprite->GetTexture();
            const Rect region = sprite->GetRect();
            // The sprite's region is in texels and becomes a share of the texture: (64, 0, 64, 64)
            // in a 256 x 128 texture gives (0.25, 0, 0.25, 0.5). An empty region keeps the whole
            // texture.
            if (region.width > 0 && region.height > 0)
                uv = Rect(region.x / static_cast<float>(texture->Width()),
                          region.y / static_cast<float>(texture->Height()),
                          region.width / static_cast<float>(texture->Width()),
                          region.height / static_cast<float>(texture->Height()));
        }
        if (image->Type() == ImageType::Filled)
        {
            // The number goes to the shader as it stands: 0 is horizontal, 1 vertical, 4 a full
            // turn, 3 a half turn, and the remaining value a quarter turn.
            uiProgram_->Set("uFillMethod", static_cast<int>(image->GetFillMethod()));
            uiProgram_->Set("uFillAmount", image->FillAmount());
            // The shader indexes arrays of four with this, so it may not leave 0 to 3.
            uiProgram_->Set("uFillOrigin", std::clamp(image->FillOrigin(), 0, 3));
            uiProgram_->Set("uFillClockwise", image->FillClockwise() ? 1 : 0);
        }
        else if (image->Type() == ImageType::Sliced && texture != nullptr)
        {
            BindTexture(TextureOf(texture), 0);
            uiVertices_.clear();
            AppendSlices(rect, uv, sprite->Border(), *texture);
            DrawQuads(uiVertices_);
            return;
        }
    }
    // An image without a sprite reaches here with a null texture and is drawn as a plain rectangle
    // in its colour.
    BindTexture(TextureOf(texture), 0);
    rectangle(uv);
}

// Appends the two triangles of `area`, a piece of the whole `graphic`. Rectangle points are
// measured against the whole: for a graphic 100 wide starting at -50, x = 0 lies at 0.5. The
// graphic's width and height must not be zero.
void GlRenderer::AppendQuad(const Rect& graphic, const Rect& area, const Rect& uv)
{
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles run the same way round and share the diagonal from corner 0 to corner 2.
    for (int index : {0, 1, 2, 0, 2, 3})
    {
        const auto [u, v] = corners[index];
        const float x = area.x + u * area.width, y = area.y + v * area.height;
        uiVertices_.insert(uiVertices_.end(), {x, y, uv.x + u * uv.width, uv.y + v * uv.height,
                                               (x - graphic.x) / graphic.width, (y - graphic.y) / graphic.height});
    }
}

// Cuts the image into nine cells: corners keep their size, edges stretch one way and the middle
// both ways. `border` holds left, bottom, right and top in that order, and negative values count
// as 0.
void GlRenderer::AppendSlices(const Rect& rect, const Rect& uv, const Vector4& border, const Texture& texture)
{
    // The borders keep one local unit per texture pixel; where the rectangle is too small for two
    // borders, both shrink alike.
    const float left = std::max(border.x, 0.0f), bottom = std::max(border.y, 0.0f), right = std::max(border.z, 0.0f),
                top = std::max(border.w, 0.0f);
    // Borders of 20 and 20 in a rectangle 30 wide shrink by 0.75 to 15 each, leaving nothing for
    // the middle. The divisor is above zero here, because it exceeds a positive width.
    const float shrinkX = left + right > rect.width ? rect.width / (left + right) : 1;
    const float shrinkY = bottom + top > rect.height ? rect.height / (bottom + top) : 1;
    const float xs[4] = {rect.x, rect.x + left * shrinkX, rect.x + rect.width - right * shrinkX, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + bottom * shrinkY, rect.y + rect.height - top * shrinkY, rect.y + rect.height};
    const auto width = static_cast<float>(std::max(texture.Width(), 1)),
               height = static_cast<float>(std::max(texture.Height(), 1));
    // The texture cuts are not shrunk with the rectangle, so a squeezed border still shows its
    // whole picture, only smaller.
    const float us[4] = {uv.x, uv.x + left / width, uv.x + uv.width - right / width, uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + bottom / height, uv.y + uv.height - top / height, uv.y + uv.height};
    // Cells without width or height are left out, such as those of a zero border or a middle
    // squeezed away.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (xs[column + 1] > xs[column] && ys[row + 1] > ys[row])
                AppendQuad(rect, Rect(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]),
                           Rect(us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]));
}

// Draws canvases that lie flat on the screen, in the order they were gathered, so later graphics
// cover earlier ones. `width` and `height` are those of the viewport, which the caller has set.
void GlRenderer::DrawScreenGraphics(const std::vector<const Graphic*>& graphics, int width, int height)
{
    if (graphics.empty())
        return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A pixel a unit, the canvas's origin in the middle; its own place, turn and size do not count.
    const float halfWidth = static_cast<float>(width) / 2, halfHeight = static_cast<float>(height) / 2;
    // On a target 800 wide, x runs from -400 to 400. The wide depth range keeps graphics with a z
    // offset from being clipped.
    const Matrix4x4 projection = Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, -10000, 10000);
    // Undoing the canvas's own transform cancels its share of the graphic's world matrix, so only
    // the placement within the canvas remains.
    for (const Graphic* graphic : graphics)
        if (const Canvas* canvas = graphic->GetCanvas(); canvas != nullptr)
            DrawGraphic(*graphic, projection * canvas->GetTransform().WorldToLocalMatrix());
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

// Overlay canvases belong to no camera, so unlike in Gather no culling mask is applied. An
// inactive object again hides everything below it.
void GlRenderer::GatherOverlay(const SceneObject& object)
{
    if (!object.ActiveSelf())
        return;
    for (const auto& component : object.Components())
        if (component->IsActiveAndEnabled() && Graphic::StaticType().IsAssignableFrom(component->GetType()))
            if (const auto* graphic = static_cast<const Graphic*>(component.get());
                CanvasModeOf(*graphic) == RenderMode::ScreenSpaceOverlay)
                overlayGraphics_.push_back(graphic);
    for (const auto& child : object.Children())
        GatherOverlay(*child);
}

// Draws straight over what the screen already holds and clears nothing, so it has to come after
// the cameras' views.
void GlRenderer::DrawOverlay()
{
    overlayGraphics_.clear();
    for (const auto& scene : World::Current().Scenes())
        scene->VisitRootObjects([this](const SceneObject& root) { GatherOverlay(root); });
    if (overlayGraphics_.empty())
        return;
    BindTarget(nullptr);
    if (!StereoScreen())
    {
        DrawScreenGraphics(overlayGraphics_, screenWidth_, screenHeight_);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    for (const int side : {0, 1})
    {
        SetEyeViewport(side);
        // Each eye gets the full overlay laid out for half the screen's width.
        DrawScreenGraphics(overlayGraphics_, screenWidth_ / 2, screenHeight_);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, screenWidth_, screenHeight_);
}

// Takes triangles with six floats a vertex in the layout set up by the constructor. The caller has
// already chosen the program, uniforms and texture.
void GlRenderer::DrawQuads(const std::vector<float>& vertices)
{
    if (vertices.empty())
        return;
    glBindVertexArray(uiVertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    // Gives the buffer fresh contents for each call; draws issued earlier still use the data they
    // were issued with.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 6));
}

// Fills the destination with the source, tinted and mixed with a second texture as the material
// says. Without a material the tint is white and the blend 0, which makes a plain copy.
void GlRenderer::Blit(Texture* source, RenderTexture* destination, const Material* material, int /*pass*/)
{
    // The source is read before the destination is bound: binding a target may resize it.
    GpuTexture& from = source == nullptr ? white_ : TextureOf(source);
    BindTarget(destination);
    // With the depth test off, depth is neither compared nor written, so the destination's depth
    // buffer is left as it was.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    blitProgram_->Use();
    blitProgram_->Set("uSource", 0);
    blitProgram_->Set("uBlendTexture", 1);
    Color tint = Color::White();
    float blend = 0;
    Texture* blendTexture = nullptr;
    if (material != nullptr)
    {
        const MaterialProperties& values = material->Properties();
        const int colorId = Shader::PropertyToID("_Color"), blendId = Shader::PropertyToID("_Blend"),
                  blendTextureId = Shader::PropertyToID("_BlendTex");
        if (values.HasProperty(colorId) || values.HasOwnValue(colorId))
            tint = values.GetColor(colorId);
        blend = values.GetFloat(blendId);
        blendTexture = values.GetTexture(blendTextureId);
    }
    blitProgram_->Set("uTint", tint);
    blitProgram_->Set("uBlend", blend);
    // Resolved before binding: a first use uploads, which binds on the active unit.
    GpuTexture& blendWith = TextureOf(blendTexture);
    BindTexture(from, 0);
    BindTexture(blendWith, 1);
    // The vertex numbers 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3): one triangle
    // that covers the whole clip square without any buffer.
    glBindVertexArray(emptyVertexArray_);
    // An eye's image goes to each eye's half of a stereo screen.
    if (destination == nullptr && StereoScreen())
    {
        for (const int side : {0, 1})
        {
            SetEyeViewport(side);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glViewport(0, 0, screenWidth_, screenHeight_);
    }
    else
        glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // BindTexture left unit 1 active, and later uploads are meant to bind on unit 0.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
}

// Copies the screen into an image with its top row first. It reads what has been drawn so far, so
// call it after the frame's last drawing. The screen's framebuffer stays bound.
RgbaImage GlRenderer::ReadScreen() const
{
    RgbaImage image{screenWidth_, screenHeight_, {}};
    const std::size_t row = static_cast<std::size_t>(screenWidth_) * 4;
    std::vector<unsigned char> bottomUp(row * static_cast<std::size_t>(screenHeight_));
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screenWidth_, screenHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.pixels.resize(bottomUp.size());
    // GL returns the bottom row first. On a screen three rows high, image row 0 is taken from row
    // 2 of what was read.
    for (int y = 0; y < screenHeight_; ++y)
        std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(screenHeight_ - 1 - y) * row, row);
    return image;
}

// Draws ready-made triangles given in screen pixels. It binds no texture, target or blend mode, so
// those come from whatever the caller has set, with the texture on unit 0.
void GlRenderer::DrawOverlayTriangles(const std::vector<OverlayVertex>& triangles, const Color& color, bool alphaOnly)
{
    uiProgram_->Use();
    // Screen pixels, y down, onto the clip square.
    uiProgram_->Set("uModelViewProjection",
                    Matrix4x4::Ortho(0, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_), 0, -1, 1));
    uiProgram_->Set("uColor", color);
    uiProgram_->Set("uTexture", 0);
    uiProgram_->Set("uAlphaOnly", alphaOnly ? 1 : 0);
    // Fill is off, as an earlier graphic may have left it on; the rectangle points below can then
    // stay 0.
    uiProgram_->Set("uFillMethod", -1);
    uiVertices_.clear();
    for (const OverlayVertex& corner : triangles)
        uiVertices_.insert(uiVertices_.end(), {corner.x, corner.y, corner.u, corner.v, 0, 0});
    DrawQuads(uiVertices_);
}

} // namespace Engine::Gl
