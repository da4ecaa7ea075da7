/*
 * Records immediate-mode drawing in one shared state. Begin copies the current target, projection,
 * material and pass into an open primitive, Vertex3 adds to it, and End moves it to the finished
 * list. Changing the projection or pass after Begin therefore affects only later primitives.
 */
#include "platform/render/GL.h"

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <optional>

namespace Engine
{

namespace
{
struct GLState
{
    Matrix4x4 projection = Matrix4x4::Identity();
    std::vector<Matrix4x4> stack;
    Ref<Material> material;
    int pass = -1;
    // Holds a value only between Begin and End.
    std::optional<GLPrimitive> open;
    Vector2 texcoord;
    std::vector<GLPrimitive> primitives;
    std::vector<GLClear> clears;
};

// Built on first use and shared by all GL calls.
GLState& State()
{
    static GLState state;
    return state;
}
} // namespace

void GL::PushMatrix()
{
    State().stack.push_back(State().projection);
}

void GL::PopMatrix()
{
    GLState& state = State();
    if (state.stack.empty())
        return;
    state.projection = state.stack.back();
    state.stack.pop_back();
}

void GL::LoadOrtho()
{
    State().projection = Matrix4x4::Ortho(0, 1, 0, 1, -1, 100);
}

void GL::LoadProjectionMatrix(const Matrix4x4& projection)
{
    State().projection = projection;
}

void GL::SetPass(Material* material, int pass)
{
    State().material = material;
    State().pass = pass;
}

void GL::Begin(GLMode mode)
{
    GLState& state = State();
    GLPrimitive primitive;
    primitive.mode = mode;
    primitive.target = RenderTexture::Active();
    primitive.projection = state.projection;
    primitive.material = state.material;
    primitive.pass = state.pass;
    // A primitive still open at this point is replaced and never reaches the list.
    state.open = std::move(primitive);
}

void GL::TexCoord2(float x, float y)
{
    // Stays in force until the next call, so several vertices can share one coordinate.
    State().texcoord = {x, y};
}

void GL::Vertex3(float x, float y, float z)
{
    GLState& state = State();
    // A vertex given outside Begin and End is dropped.
    if (state.open)
        state.open->vertices.push_back({state.texcoord, {x, y, z}});
}

void GL::End()
{
    GLState& state = State();
    if (!state.open)
        return;
    state.primitives.push_back(std::move(*state.open));
    state.open.reset();
}

void GL::Clear(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth)
{
    RenderTexture* target = RenderTexture::Active();
    if (clearColor && target != nullptr)
        target->SetTexel(backgroundColor);
    // Recorded even when only depth is cleared or no target is active.
    State().clears.push_back({target, clearDepth, clearColor, backgroundColor, depth});
}

const std::vector<GLPrimitive>& GL::Primitives()
{
    return State().primitives;
}

const std::vector<GLClear>& GL::Clears()
{
    return State().clears;
}

void GL::ResetForTests()
{
    State() = {};
}

} // namespace Engine
