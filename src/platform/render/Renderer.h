#pragma once
// Renderers draw a mesh with a material; this stand-in keeps what the system sets and reads.
//
// Renderer: the enabled flag is the component's own. SharedMaterial is the asset the renderer uses
// (shared with every other renderer that names it). GetMaterial gives the renderer its own copy of
// the shared material, made on the first call and named "<material name> (Instance)", and makes
// that copy its shared material; later calls return the same copy while it stays the shared one.
// Copies belong to the renderer; their memory goes with the renderer's. GetBounds is the world-space box of the
// mesh of the MeshFilter on the same object.
//
// Mesh: vertex positions and their box, the optional per-vertex channels (colours, normals,
// tangents, four texture-coordinate sets; a channel that was never set reads back empty) and optional
// triangles (index triples; without them the vertices are taken three by three). Marking a mesh dynamic
// and uploading it are recorded. The built-in primitives (Mesh::Primitive) are process-wide meshes made
// on first use: a quad of 1 x 1 in the XY plane, a cube of 1 x 1 x 1 and a sphere of diameter 1, all
// centred on the origin, and the same sphere with its normals turned inwards and its texture mirrored
// so that a panorama reads the right way round from the inside.
//
// MeshFilter: names the mesh a renderer draws, or a primitive (persisted "primitive") when it names none.
// MeshRenderer: may carry an additional vertex stream, a second mesh whose channels override the shared
// mesh's per placed copy.

#include "platform/core/Enum.h"
#include "platform/core/Object.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/world/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class Material;

enum class PrimitiveType : std::int32_t
{
    None = 0,
    Quad = 1,
    Cube = 2,
    Sphere = 3,
    InwardSphere = 4,
};
TARN_ENUM(PrimitiveType, "HostkitEngine.PrimitiveType", None, Quad, Cube, Sphere, InwardSphere)

class Mesh : public Object
{
    TARN_OBJECT(Mesh, Object, "HostkitEngine.Mesh")

public:
    /// The built-in mesh of a primitive; throws ArgumentException for PrimitiveType::None.
    static Mesh& Primitive(PrimitiveType type);

    const std::vector<Vector3>& Vertices() const noexcept { return vertices_; }
    /// Sets the positions and recomputes the box.
    void SetVertices(std::vector<Vector3> vertices);
    int VertexCount() const noexcept { return static_cast<int>(vertices_.size()); }
    /// Vertex indices, three per triangle; empty draws the vertices three by three.
    const std::vector<int>& Triangles() const noexcept { return triangles_; }
    void SetTriangles(std::vector<int> triangles) { triangles_ = std::move(triangles); }
    /// The box around the vertices, in the mesh's own space; empty at the origin without vertices.
    const Bounds& GetBounds() const noexcept { return bounds_; }
    void RecalculateBounds();

    static constexpr int UVChannelCount = 4;
    const std::vector<Color>& Colors() const noexcept { return colors_; }
    void SetColors(std::vector<Color> colors) { colors_ = std::move(colors); }
    const std::vector<Vector3>& Normals() const noexcept { return normals_; }
    void SetNormals(std::vector<Vector3> normals) { normals_ = std::move(normals); }
    const std::vector<Vector4>& Tangents() const noexcept { return tangents_; }
    void SetTangents(std::vector<Vector4> tangents) { tangents_ = std::move(tangents); }
    /// Texture coordinates of set 0 to 3; other channels throw ArgumentOutOfRangeException.
    const std::vector<Vector2>& GetUVs(int channel) const;
    void SetUVs(int channel, std::vector<Vector2> uvs);

    /// Marks the mesh as one that changes often.
    void MarkDynamic() noexcept { dynamic_ = true; }
    bool IsDynamic() const noexcept { return dynamic_; }
    /// Sends the mesh to the graphics device; with `markNoLongerReadable` its data stays only there.
    void UploadMeshData(bool markNoLongerReadable);
    bool IsReadable() const noexcept { return readable_; }
    int UploadCount() const noexcept { return uploads_; }

    void OnAfterLoad() override { RecalculateBounds(); }

private:
    std::vector<Vector2>& UVs(int channel);

    std::vector<Vector3> vertices_;
    std::vector<Color> colors_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Vector2> uv0_;
    std::vector<Vector2> uv1_;
    std::vector<Vector2> uv2_;
    std::vector<Vector2> uv3_;
    std::vector<int> triangles_;
    Bounds bounds_;
    bool dynamic_ = false;
    bool readable_ = true;
    int uploads_ = 0;
};

class MeshFilter : public Component
{
    TARN_OBJECT(MeshFilter, Component, "HostkitEngine.MeshFilter")

public:
    /// The named mesh, else the primitive's, else null.
    Mesh* SharedMesh() const;
    void SetSharedMesh(Mesh* mesh) { mesh_ = mesh; }
    PrimitiveType Primitive() const noexcept { return primitive_; }
    void SetPrimitive(PrimitiveType primitive) noexcept { primitive_ = primitive; }

private:
    Ref<Mesh> mesh_;
    PrimitiveType primitive_ = PrimitiveType::None;
};

class Renderer : public Component
{
    TARN_OBJECT(Renderer, Component, "HostkitEngine.Renderer")

public:
    Renderer();
    ~Renderer() override;

    Material* SharedMaterial() const noexcept;
    void SetSharedMaterial(Material* material);
    /// The renderer's own copy of its shared material (see above); null without a shared material.
    Material* GetMaterial();

    /// The mesh's box through the object's transform, as a world-space axis-aligned box; without a
    /// mesh, an empty box at the object's position.
    Bounds GetBounds() const;

    /// Which baked light map the renderer reads; -1 for none.
    int LightmapIndex() const noexcept { return lightmapIndex_; }
    void SetLightmapIndex(int index) noexcept { lightmapIndex_ = index; }

private:
    Ref<Material> sharedMaterial_;
    int lightmapIndex_ = -1;
    std::vector<std::unique_ptr<Material>> instances_;
};

class MeshRenderer : public Renderer
{
    TARN_OBJECT(MeshRenderer, Renderer, "HostkitEngine.MeshRenderer")

public:
    /// The mesh whose channels are drawn over the shared mesh's; null for none.
    Mesh* AdditionalVertexStreams() const noexcept { return additionalStreams_.GetIfPresent(); }
    void SetAdditionalVertexStreams(Mesh* streams) { additionalStreams_ = streams; }

private:
    Ref<Mesh> additionalStreams_;
};

} // namespace Engine
