#pragma once
// GL: immediate-mode drawing, recorded instead of drawn. Code opens a primitive (Begin), gives each
// vertex its texture coordinate first (TexCoord) and then its position (Vertex), and closes it
// (End); the primitive is recorded with the render target that was active, the projection loaded
// and the material pass set at the time. Clear clears the active target at once; in the stand-in
// picture (Texture.h) clearing the colour sets the target's texel. The matrix stack saves and
// restores the projection. Records last until ResetForTests (frame-loop thread only).

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector.h"

#include <vector>

namespace Engine
{

class Material;
class RenderTexture;

enum class GLMode
{
    Lines,
    Quads,
};

struct GLVertex
{
    Vector2 texcoord;
    Vector3 position;
};

struct GLPrimitive
{
    GLMode mode = GLMode::Quads;
    /// Unset for the screen.
    Ref<RenderTexture> target;
    Matrix4x4 projection;
    Ref<Material> material;
    int pass = -1;
    std::vector<GLVertex> vertices;
};

struct GLClear
{
    Ref<RenderTexture> target;
    bool clearDepth = false;
    bool clearColor = false;
    Color color;
    float depth = 1;
};

struct GL
{
    GL() = delete;

    static void PushMatrix();
    /// Restores the projection of the matching PushMatrix; without one it does nothing.
    static void PopMatrix();
    /// The orthographic projection of (0, 0) to (1, 1).
    static void LoadOrtho();
    static void LoadProjectionMatrix(const Matrix4x4& projection);
    /// The material and pass later primitives draw with (Material::SetPass calls it).
    static void SetPass(Material* material, int pass);

    static void Begin(GLMode mode);
    static void TexCoord2(float x, float y);
    static void Vertex3(float x, float y, float z);
    static void End();

    static void Clear(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth = 1);

    static const std::vector<GLPrimitive>& Primitives();
    static const std::vector<GLClear>& Clears();
    static void ResetForTests();
};

} // namespace Engine
