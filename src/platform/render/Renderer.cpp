/*
 * Implements meshes, the filter that chooses one and the renderer that pairs it with a material.
 * GetBounds asks the MeshFilter on the same object for its mesh, then carries that mesh's box into
 * world space. The mesh's box is cached and derived from the vertices, so setting or loading
 * vertices recomputes it. GetMaterial keeps its copies in a list the renderer owns, while
 * sharedMaterial_ names the one in force.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Exceptions.h"
#include "platform/render/Material.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"

#include <array>
#include <string>

namespace Engine
{

// The persisted names of the texture-coordinate sets run one ahead of the channel numbers: channel
// 1 is "uv2" and channel 3 is "uv4". The box is not persisted, since OnAfterLoad rebuilds it from
// the vertices.
TARN_DEFINE_TYPE(Mesh)
{
    type.Field("vertices", &Mesh::vertices_)
        .Field("colors", &Mesh::colors_)
        .Field("normals", &Mesh::normals_)
        .Field("tangents", &Mesh::tangents_)
        .Field("uv", &Mesh::uv0_)
        .Field("uv2", &Mesh::uv1_)
        .Field("uv3", &Mesh::uv2_)
        .Field("uv4", &Mesh::uv3_)
        .Field("triangles", &Mesh::triangles_);
}

TARN_DEFINE_TYPE(MeshFilter)
{
    type.Field("mesh", &MeshFilter::mesh_).Field("primitive", &MeshFilter::primitive_);
}

Mesh* MeshFilter::SharedMesh() const
{
    // A named mesh wins over the primitive. None has to be caught below, because Mesh::Primitive
    // throws for it.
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

// The one mapping from channel number to storage; GetUVs and SetUVs both go through it and so
// reject the same numbers.
std::vector<Vector2>& Mesh::UVs(int channel)
{
    switch (channel)
    {
    case 0:
        return uv0_;
    case 1:
        return uv1_;
    case 2:
        return uv2_;
    case 3:
        return uv3_;
    default:
        throw ArgumentOutOfRangeException("channel", std::to_string(channel));
    }
}

const std::vector<Vector2>& Mesh::GetUVs(int channel) const
{
    // The cast only reuses the non-const lookup; the result leaves as const and nothing is written
    // through it.
    return const_cast<Mesh&>(*this).UVs(channel);
}

void Mesh::SetUVs(int channel, std::vector<Vector2> uvs)
{
    UVs(channel) = std::move(uvs);
}

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    ++uploads_;
    // A later call with false does not make the mesh readable again.
    if (markNoLongerReadable)
        readable_ = false;
}

void Mesh::RecalculateBounds()
{
    if (vertices_.empty())
    {
        bounds_ = Bounds();
        return;
    }
    // Starts from the first vertex because a default box would pull the origin in: vertices at x 2
    // and 5 must give 2 to 5, not 0 to 5.
    bounds_ = Bounds{vertices_.front(), Vector3()};
    for (const Vector3& vertex : vertices_)
        bounds_.Encapsulate(vertex);
}

// Defined here because the header only forward-declares Material, and destroying the list of
// unique_ptrs needs the complete type.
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
    // The shared material may already be a copy made here. Without this check each call would copy
    // the copy and add another " (Instance)" to its name.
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
    // After a rotation the local minimum and maximum no longer map to the world ones, so all eight
    // corners are transformed. A 1 x 1 x 1 cube turned 45 degrees about Y spans about 1.414 in X
    // and Z.
    const std::array<Vector3, 8> corners = {
        Vector3(lo.x, lo.y, lo.z), Vector3(hi.x, lo.y, lo.z), Vector3(lo.x, hi.y, lo.z), Vector3(hi.x, hi.y, lo.z),
        Vector3(lo.x, lo.y, hi.z), Vector3(hi.x, lo.y, hi.z), Vector3(lo.x, hi.y, hi.z), Vector3(hi.x, hi.y, hi.z)};
    Bounds world{transform.TransformPoint(corners[0]), Vector3()};
    for (const Vector3& corner : corners)
        world.Encapsulate(transform.TransformPoint(corner));
    return world;
}

} // namespace Engine
