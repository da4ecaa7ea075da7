#include "platform/render/Renderer.h"

#include "platform/render/Material.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"

#include <array>

namespace Engine
{

TARN_DEFINE_TYPE(Mesh)
{
    type.Field("vertices", &Mesh::vertices_)
        .Field("normals", &Mesh::normals_)
        .Field("uv", &Mesh::uv_)
        .Field("triangles", &Mesh::triangles_);
}

TARN_DEFINE_TYPE(MeshFilter)
{
    type.Field("mesh", &MeshFilter::mesh_).Field("primitive", &MeshFilter::primitive_);
}

Mesh* MeshFilter::SharedMesh() const
{
    if (Mesh* mesh = mesh_.GetIfPresent())
        return mesh;
    return primitive_ == PrimitiveType::None ? nullptr : &Mesh::Primitive(primitive_);
}

TARN_DEFINE_TYPE(Renderer)
{
    type.Field("sharedMaterial", &Renderer::sharedMaterial_, {"material"})
        .Field("lightmapIndex", &Renderer::lightmapIndex_);
}

TARN_DEFINE_TYPE(MeshRenderer) {}

void Mesh::SetVertices(std::vector<Vector3> vertices)
{
    vertices_ = std::move(vertices);
    RecalculateBounds();
}

void Mesh::RecalculateBounds()
{
    if (vertices_.empty())
    {
        bounds_ = Bounds();
        return;
    }
    bounds_ = Bounds{vertices_.front(), Vector3()};
    for (const Vector3& vertex : vertices_)
        bounds_.Encapsulate(vertex);
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

Material* Renderer::SharedMaterial() const noexcept
{
    return sharedMaterial_.GetIfPresent();
}

void Renderer::SetSharedMaterial(Material* material)
{
    sharedMaterial_ = material;
}

Material* Renderer::GetMaterial()
{
    Material* shared = SharedMaterial();
    if (shared == nullptr)
        return nullptr;
    for (const auto& instance : instances_)
        if (instance.get() == shared)
            return shared;
    // Earlier copies stay alive: code that took one keeps a valid material even after the renderer
    // was given another shared material.
    auto& instance = instances_.emplace_back(std::make_unique<Material>(*shared));
    instance->SetName(shared->Name() + " (Instance)");
    sharedMaterial_ = instance.get();
    return instance.get();
}

Bounds Renderer::GetBounds() const
{
    const Transform& transform = GetTransform();
    const auto* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter != nullptr ? filter->SharedMesh() : nullptr;
    if (mesh == nullptr)
        return Bounds{transform.Position(), Vector3()};
    const Bounds local = mesh->GetBounds();
    const Vector3 lo = local.min(), hi = local.max();
    const std::array<Vector3, 8> corners = {
        Vector3(lo.x, lo.y, lo.z), Vector3(hi.x, lo.y, lo.z), Vector3(lo.x, hi.y, lo.z), Vector3(hi.x, hi.y, lo.z),
        Vector3(lo.x, lo.y, hi.z), Vector3(hi.x, lo.y, hi.z), Vector3(lo.x, hi.y, hi.z), Vector3(hi.x, hi.y, hi.z)};
    Bounds world{transform.TransformPoint(corners[0]), Vector3()};
    for (const Vector3& corner : corners)
        world.Encapsulate(transform.TransformPoint(corner));
    return world;
}

} // namespace Engine
