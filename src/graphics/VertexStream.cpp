/*
 * Copies a source mesh's channels into arrays of equal length, writes the masked ones into a
 * separate dynamic mesh and gives that mesh to the renderer. Changes to the mask or the arrays
 * only raise the dirty flag; the late update then runs SubmitMesh, which rebuilds the data,
 * attaches it and lowers the flag. The conflict flag blocks submission while the source's vertex
 * count differs from the stored length. The source mesh itself is only read.
 */
#include "graphics/VertexStream.h"

#include "core/FlagsExtensions.h"
#include "platform/math/Random.h"
#include "platform/serialization/Guid.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

#include <algorithm>

namespace Tarn::TechArt
{

TARN_DEFINE_TYPE(VertexStream)
{
    // The stream mesh is not registered as a field: it is rebuilt from the arrays listed here.
    type.Field("mask", &VertexStream::mask)
        .Field("meshRenderer", &VertexStream::meshRenderer)
        .Field("meshFilter", &VertexStream::meshFilter)
        .Field("colors", &VertexStream::colors)
        .Field("normals", &VertexStream::normals)
        .Field("tangents", &VertexStream::tangents)
        .Field("vertices", &VertexStream::vertices)
        .Field("rawVertices", &VertexStream::rawVertices)
        .Field("uv", &VertexStream::uv)
        .Field("uv2", &VertexStream::uv2)
        .Field("uv3", &VertexStream::uv3)
        .Field("uv4", &VertexStream::uv4)
        .Field("_serializedMesh", &VertexStream::_serializedMesh)
        .Field("_conflict", &VertexStream::_conflict)
        .Field("length", &VertexStream::length)
        .Field("isDirty", &VertexStream::isDirty)
        .Method("UpdateMesh", &VertexStream::UpdateMesh)
        .Method("SubmitMesh", &VertexStream::SubmitMesh)
        .Method("FillWithRandomColor", &VertexStream::FillWithRandomColor);
}

namespace
{
// The source channel when it has one entry per vertex, else `length` zero entries.
template <class T> std::vector<T> CopyOrZeros(const std::vector<T>& channel, int length)
{
    // Channels are indexed by vertex, so one that is empty or of another size is replaced whole,
    // not padded.
    if (static_cast<int>(channel.size()) == length)
        return channel;
    return std::vector<T>(static_cast<std::size_t>(length));
}
} // namespace

VertexStream::VertexStream() = default;
VertexStream::~VertexStream() = default;

void VertexStream::CollectComponents()
{
    // References already set are kept, so a renderer or filter assigned beforehand wins over the
    // lookup.
    if (!meshRenderer)
        meshRenderer = GetComponent<Engine::MeshRenderer>();
    if (!meshFilter)
        meshFilter = GetComponent<Engine::MeshFilter>();
}

Engine::Mesh* VertexStream::SourceMesh() const
{
    // Null covers both a missing filter and a filter without a mesh, so callers need one test.
    const Engine::MeshFilter* filter = meshFilter.GetIfPresent();
    return filter != nullptr ? filter->SharedMesh() : nullptr;
}

void VertexStream::SerializeMeshData()
{
    const Engine::Mesh* source = SourceMesh();
    // Without a source the arrays and _serializedMesh stay as they are, so a later OnEnable can
    // try again.
    if (source == nullptr)
        return;
    vertices = source->Vertices();
    // The second copy of the positions seeds new stream meshes, whatever is later done to
    // `vertices`.
    rawVertices = source->Vertices();
    // Must be set before the channel copies below, which are measured against it.
    length = static_cast<int>(vertices.size());
    colors = CopyOrZeros(source->Colors(), length);
    normals = CopyOrZeros(source->Normals(), length);
    tangents = CopyOrZeros(source->Tangents(), length);
    uv = CopyOrZeros(source->GetUVs(0), length);
    uv2 = CopyOrZeros(source->GetUVs(1), length);
    uv3 = CopyOrZeros(source->GetUVs(2), length);
    uv4 = CopyOrZeros(source->GetUVs(3), length);
    _serializedMesh = true;
    // The arrays match the source again, so a conflict no longer holds.
    _conflict = false;
}

std::unique_ptr<Engine::Mesh> VertexStream::CreateStreamMesh() const
{
    auto streamMesh = std::make_unique<Engine::Mesh>();
    streamMesh->SetName("Vertex Stream " + Engine::Guid::NewGuid().ToString('D'));
    streamMesh->MarkDynamic();
    // Positions go in whatever the mask says, so the mesh has its vertices before other channels
    // are added.
    streamMesh->SetVertices(rawVertices);
    return streamMesh;
}

void VertexStream::UpdateMesh()
{
    // Made on demand, as this method can be called before OnEnable has built the mesh.
    if (!mesh_)
        mesh_ = CreateStreamMesh();
    const auto Has = [](VertexStreamMask set, VertexStreamMask flag) { return Core::FlagsExtensions::Has(set, flag); };
    // A channel whose bit is clear is not written here, so the mesh keeps what it had for it.
    if (Has(mask, VertexStreamMask::Colors))
        mesh_->SetColors(colors);
    if (Has(mask, VertexStreamMask::Normals))
        mesh_->SetNormals(normals);
    if (Has(mask, VertexStreamMask::Tangents))
        mesh_->SetTangents(tangents);
    if (Has(mask, VertexStreamMask::Vertices))
        mesh_->SetVertices(vertices);
    const VertexStreamMask uvFlags[] = {VertexStreamMask::UV, VertexStreamMask::UV2, VertexStreamMask::UV3,
                                        VertexStreamMask::UV4};
    // Flags and arrays are paired by UV channel index; keep both tables in the same order.
    const std::vector<Engine::Vector2>* uvArrays[] = {&uv, &uv2, &uv3, &uv4};
    for (int channel = 0; channel < Engine::Mesh::UVChannelCount; ++channel)
        if (Has(mask, uvFlags[channel]))
            mesh_->SetUVs(channel, *uvArrays[channel]);
    mesh_->UploadMeshData(false);
    // The upload alone does not attach the mesh, so the flag asks the late update to submit it.
    isDirty = true;
}

void VertexStream::SubmitMesh()
{
    // The dirty flag is left alone, so a pending change is submitted once the conflict is cleared.
    if (_conflict)
        return;
    UpdateMesh();
    if (Engine::MeshRenderer* renderer = meshRenderer.GetIfPresent())
        renderer->SetAdditionalVertexStreams(mesh_.get());
    // Has to come after UpdateMesh, which raises the flag; lowered earlier, the stream would be
    // resubmitted every frame.
    isDirty = false;
}

void VertexStream::SubmitMeshIfDirty()
{
    if (isDirty)
        SubmitMesh();
}

void VertexStream::FillWithRandomColor()
{
    const float r = Engine::Random::Value();
    const float g = Engine::Random::Value();
    const float b = Engine::Random::Value();
    const Engine::Color colour(r, g, b, 1);
    // Gives one entry per vertex even if the array was edited to another size; a length of 0
    // leaves it empty.
    colors.resize(static_cast<std::size_t>(std::max(length, 0)));
    std::fill(colors.begin(), colors.end(), colour);
    // The colours reach the stream mesh only if the mask includes Colors.
    UpdateMesh();
}

void VertexStream::UpdateChannelMask(VertexStreamMask newMask)
{
    mask = newMask;
    isDirty = true;
}

bool VertexStream::ValidateStreamLength()
{
    const Engine::Mesh* source = SourceMesh();
    // A missing source mesh counts as a mismatch, as does, say, a stored length of 24 against 30
    // vertices.
    const bool matches = source != nullptr && source->VertexCount() == length;
    if (!matches)
    {
        RemoveStream();
        _conflict = true;
    }
    else
        _conflict = false;
    SetEnabled(matches);
    return matches;
}

void VertexStream::Reset()
{
    CollectComponents();
    SerializeMeshData();
}

void VertexStream::OnCreate()
{
    CollectComponents();
}

void VertexStream::OnEnable()
{
    // Channels are copied once only, so edits to the arrays survive disabling and enabling.
    if (!_serializedMesh)
        SerializeMeshData();
    if (!mesh_)
        mesh_ = CreateStreamMesh();
    else
        mesh_->MarkDynamic();
    isDirty = true;
}

void VertexStream::OnLateUpdate()
{
    SubmitMeshIfDirty();
}

void VertexStream::OnDestroy()
{
    mesh_.reset();
    RemoveStream();
}

void VertexStream::RemoveStream()
{
    // The renderer may go in the same destruction as this component.
    if (Engine::MeshRenderer* renderer = meshRenderer.GetIfPresent())
        renderer->SetAdditionalVertexStreams(nullptr);
}

} // namespace Tarn::TechArt
