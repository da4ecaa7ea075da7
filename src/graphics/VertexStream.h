#pragma once
// VertexStream: gives one placed copy of a shared mesh its own per-vertex data (most often colours)
// without copying the mesh. The component keeps copies of the vertex channels in persisted arrays,
// builds a small dynamic stream mesh carrying only the channels its mask selects, and hands that
// mesh to the renderer on its object as an additional vertex stream.
//
// Lifecycle: created, it finds its renderer and mesh filter; enabled, it copies the source mesh's
// channels (once), makes its stream mesh and marks itself dirty; late in each frame it submits the
// stream when dirty; destroyed, it drops the stream mesh at once and takes it off the renderer.
//
// When the source mesh's vertex count no longer matches, ValidateStreamLength withholds the stream
// (a conflict) until the arrays are copied again from the source mesh or the counts match again.

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Renderer.h"
#include "platform/world/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tarn::TechArt
{

enum class VertexStreamMask : std::int32_t
{
    None = 0,
    Colors = 1,
    Normals = 2,
    Tangents = 4,
    Vertices = 8,
    UV = 16,
    UV2 = 32,
    UV3 = 64,
    UV4 = 128,
};
TARN_ENUM(VertexStreamMask, "Tarn.TechArt.VertexStreamMask", None, Colors, Normals, Tangents, Vertices, UV, UV2, UV3,
          UV4)

class VertexStream : public Engine::Component
{
    TARN_OBJECT(VertexStream, Engine::Component, "Tarn.TechArt.VertexStream")

public:
    VertexStream();
    ~VertexStream() override;

    const std::vector<Engine::Color>& Colors() const noexcept { return colors; }
    const std::vector<Engine::Vector3>& Normals() const noexcept { return normals; }
    const std::vector<Engine::Vector4>& Tangents() const noexcept { return tangents; }
    const std::vector<Engine::Vector3>& Vertices() const noexcept { return vertices; }
    const std::vector<Engine::Vector2>& UV() const noexcept { return uv; }
    const std::vector<Engine::Vector2>& UV2() const noexcept { return uv2; }
    const std::vector<Engine::Vector2>& UV3() const noexcept { return uv3; }
    const std::vector<Engine::Vector2>& UV4() const noexcept { return uv4; }
    int Length() const noexcept { return length; }
    bool IsDirty() const noexcept { return isDirty; }
    bool HasConflict() const noexcept { return _conflict; }
    Engine::Mesh* Mesh() const noexcept { return mesh_.get(); }

    /// Fills the renderer and the mesh filter from this object where they are unset.
    void CollectComponents();
    /// Copies the source mesh's positions and channels; a channel the mesh lacks, or holds with
    /// another length, becomes `length` zero entries. Clears a conflict.
    void SerializeMeshData();
    /// A new dynamic mesh named "Vertex Stream <guid>" with the source positions.
    std::unique_ptr<Engine::Mesh> CreateStreamMesh() const;
    /// "Update Mesh Data": writes the masked channels into the stream mesh and uploads it.
    void UpdateMesh();
    /// "Submit Mesh Data": unless in conflict, updates the stream mesh and sets it on the renderer.
    void SubmitMesh();
    void SubmitMeshIfDirty();
    /// "Fill With Random Color": one random opaque colour for every vertex.
    void FillWithRandomColor();
    void UpdateChannelMask(VertexStreamMask newMask);
    /// Whether the source mesh still has `length` vertices; on a mismatch the stream is taken off the
    /// renderer and the conflict is set. The component is enabled exactly when the counts match.
    bool ValidateStreamLength();

    /// The authoring tool's reset: CollectComponents and SerializeMeshData.
    void Reset();

    /// Editing tools write the arrays, then mark the component dirty.
    std::vector<Engine::Color>& EditColors() noexcept { return colors; }
    void MarkDirty() noexcept { isDirty = true; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Mesh* SourceMesh() const;
    void RemoveStream();

    VertexStreamMask mask = VertexStreamMask::None;
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    Engine::Ref<Engine::MeshFilter> meshFilter;
    std::vector<Engine::Color> colors;
    std::vector<Engine::Vector3> normals;
    std::vector<Engine::Vector4> tangents;
    std::vector<Engine::Vector3> vertices;
    std::vector<Engine::Vector3> rawVertices;
    std::vector<Engine::Vector2> uv;
    std::vector<Engine::Vector2> uv2;
    std::vector<Engine::Vector2> uv3;
    std::vector<Engine::Vector2> uv4;
    bool _serializedMesh = false;
    bool _conflict = false;
    int length = 0;
    bool isDirty = false;

    std::unique_ptr<Engine::Mesh> mesh_;
};

} // namespace Tarn::TechArt
