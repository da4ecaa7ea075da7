/*
 * Copies a shared mesh's channels into a vertex stream, submits the masked ones through the
 * stream's own mesh, and checks what the renderer on the same object ends up with. The fixture
 * builds the renderer, the filter and a three-vertex mesh first, and each test adds the stream
 * last, so there is a mesh to copy from. A world step submits a dirty stream, while SubmitMesh
 * does so directly. The renderer's additional stream is null while a conflict lasts and after the
 * stream is destroyed.
 */
#include "graphics/VertexStream.h"

#include "graphics/GraphicsTypes.h"
#include "support/SceneFixture.h"

#include "platform/render/Renderer.h"

#include <memory>

using Engine::Color;
using Engine::Mesh;
using Engine::MeshFilter;
using Engine::MeshRenderer;
using Engine::Vector2;
using Engine::Vector3;
using Tarn::TechArt::VertexStream;
using Tarn::TechArt::VertexStreamMask;

namespace VertexStreamTests
{

class VertexStreamTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        Tarn::GFX::RegisterGraphicsTypes();
        shared.SetName("Rock");
        shared.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        shared.SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
        // One entry for three vertices: this channel, read back as UV3, has the wrong length, so
        // the stream must fill it with three zeros.
        shared.SetUVs(2, {{1, 1}});
        filter.SetSharedMesh(&shared);
    }

    VertexStream& AddStream() { return object.AddComponent<VertexStream>(); }

    Mesh shared;
    // The renderer and filter initialisers use this reference, so it has to stay declared above
    // them.
    Engine::SceneObject& object = Create("Rock");
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    MeshFilter& filter = object.AddComponent<MeshFilter>();
};

TEST_F(VertexStreamTest, CopiesTheSourceChannelsZeroFillingMissingOrMismatchedOnes)
{
    VertexStream& stream = AddStream();
    EXPECT_EQ(stream.Length(), 3);
    EXPECT_EQ(stream.Normals(), shared.Normals());
    EXPECT_EQ(stream.Colors(), std::vector<Color>(3, Color::Clear()));
    EXPECT_EQ(stream.UV3(), std::vector<Vector2>(3, Vector2::Zero()));
    EXPECT_EQ(stream.Vertices(), shared.Vertices());
    EXPECT_TRUE(stream.IsDirty());
    ASSERT_NE(stream.Mesh(), nullptr);
    EXPECT_TRUE(stream.Mesh()->Name().starts_with("Vertex Stream "));
    // Only the length of the suffix is checked: 14 characters of prefix plus 36 make 50.
    EXPECT_EQ(stream.Mesh()->Name().size(), std::string("Vertex Stream ").size() + 36);
    EXPECT_TRUE(stream.Mesh()->IsDynamic());
}

TEST_F(VertexStreamTest, TheLateStepSubmitsOnlyTheMaskedChannelsAndLeavesTheSharedMeshAlone)
{
    VertexStream& stream = AddStream();
    stream.UpdateChannelMask(VertexStreamMask::Colors);
    stream.EditColors().assign(3, Color::Red());
    Step();

    ASSERT_EQ(renderer.AdditionalVertexStreams(), stream.Mesh());
    EXPECT_FALSE(stream.IsDirty());
    EXPECT_EQ(stream.Mesh()->Colors(), std::vector<Color>(3, Color::Red()));
    // The stream did copy the normals, but the mask holds colours alone, so they never reach its
    // mesh.
    EXPECT_TRUE(stream.Mesh()->Normals().empty());
    EXPECT_TRUE(stream.Mesh()->IsReadable());
    EXPECT_TRUE(shared.Colors().empty());

    const int uploads = stream.Mesh()->UploadCount();
    Step();
    EXPECT_EQ(stream.Mesh()->UploadCount(), uploads) << "a clean stream is not submitted again";
}

TEST_F(VertexStreamTest, AConflictWithholdsTheStreamUntilTheArraysAreRebuilt)
{
    VertexStream& stream = AddStream();
    Step();
    // The stream still holds three entries per channel, so its length no longer matches the
    // source.
    shared.SetVertices({{0, 0, 0}, {1, 0, 0}});

    EXPECT_FALSE(stream.ValidateStreamLength());
    EXPECT_TRUE(stream.HasConflict());
    EXPECT_FALSE(stream.Enabled());
    EXPECT_EQ(renderer.AdditionalVertexStreams(), nullptr);
    stream.SubmitMesh();
    EXPECT_EQ(renderer.AdditionalVertexStreams(), nullptr);

    // Copies the channels again at the new length of 2, after which validation passes and a submit
    // reaches the renderer.
    stream.Reset();
    EXPECT_EQ(stream.Length(), 2);
    EXPECT_TRUE(stream.ValidateStreamLength());
    EXPECT_TRUE(stream.Enabled());
    stream.SubmitMesh();
    EXPECT_EQ(renderer.AdditionalVertexStreams(), stream.Mesh());
}

TEST_F(VertexStreamTest, RandomColourFillsEveryVertexAndDestroyRemovesTheStream)
{
    VertexStream& stream = AddStream();
    stream.UpdateChannelMask(VertexStreamMask::Colors);
    stream.FillWithRandomColor();
    const Color first = stream.Colors().front();
    EXPECT_EQ(first.a, 1.0f);
    // The colour is random, so the first vertex serves as the reference for the others; only its
    // alpha is known beforehand.
    EXPECT_EQ(stream.Colors(), std::vector<Color>(3, first));
    Step();
    ASSERT_NE(renderer.AdditionalVertexStreams(), nullptr);

    world.DestroyImmediate(stream);
    EXPECT_EQ(renderer.AdditionalVertexStreams(), nullptr);
}

} // namespace VertexStreamTests
