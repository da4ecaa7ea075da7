/*
 * Exercises shaders, materials, textures, blit records, mesh renderers and the loading and saving
 * of render assets. A shader supplies property ids and defaults, a material holds values that
 * override those defaults, and renderers and blits refer to materials. The plain tests build these
 * objects on the stack, the renderer tests add components to objects of a scene fixture, and the
 * asset tests write files into a temporary directory and read them through the asset database.
 * Shader lookup by name is shared by the whole process, so a shader can be found only while it
 * lives.
 */
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/services/SystemInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

using namespace Engine;

namespace
{

Shader MakeFadeShader()
{
    // A default is given as a list of floats whatever the type. A Float property reads the first
    // one, so an unset _Blend gives 0.25.
    return Shader("Test/Fade", {{"_MainTex", ShaderPropertyType::Texture, {}},
                                {"_Color", ShaderPropertyType::Color, {1, 1, 1, 1}},
                                {"_Blend", ShaderPropertyType::Float, {0.25f, 0, 0, 0}}});
}

TEST(ShaderTest, PropertyIdsAreFixedByTheNameAndCollidingNamesStayApart)
{
    // The same in every run: these values are printed in logs and must not depend on call order.
    EXPECT_EQ(Shader::PropertyToID("_Color"), 356840113);
    EXPECT_EQ(Shader::PropertyToID("_MainTex"), 581707668);
    EXPECT_EQ(Shader::PropertyToID("_Blend"), Shader::PropertyToID(std::string("_Blend")));
    EXPECT_EQ(Shader::PropertyName(Shader::PropertyToID("_Blend")), "_Blend");

    // These two names hash alike; they must still be two properties.
    const int first = Shader::PropertyToID("_P179599");
    const int second = Shader::PropertyToID("_P362382");
    EXPECT_NE(first, second);
    // Asking for the first name again, after the second has been given its id, shows that settling
    // the collision did not move an id already handed out. Callers keep ids in variables, so an id
    // that moved would silently address another property.
    EXPECT_EQ(Shader::PropertyToID("_P179599"), first);
    EXPECT_EQ(Shader::PropertyToID("_P362382"), second);
    EXPECT_EQ(Shader::PropertyName(second), "_P362382");
}

TEST(ShaderTest, FindSeesOnlyShadersThatExist)
{
    EXPECT_EQ(Shader::Find("Test/Transient"), nullptr);
    {
        Shader shader("Test/Transient", {});
        EXPECT_EQ(Shader::Find("Test/Transient"), &shader);
    }
    // The inner scope has ended the shader's life, so its name must have left the lookup with it.
    // An entry left behind would hand out a dangling pointer.
    EXPECT_EQ(Shader::Find("Test/Transient"), nullptr);
    // A shader needs at least one pass; a count of 0 is refused in the constructor, so no material
    // can be built on such a shader.
    EXPECT_THROW(Shader("Test/NoPass", {}, 0), ArgumentOutOfRangeException);
}

TEST(MaterialTest, ValuesByIdAndNameShareASlotAndFallBackToTheShaderDefaults)
{
    Shader shader = MakeFadeShader();
    Material material(shader);
    const int blend = Shader::PropertyToID("_Blend");

    // Unset: the shader's defaults; undeclared: zero.
    EXPECT_FLOAT_EQ(material.GetFloat(blend), 0.25f);
    EXPECT_EQ(material.GetColor("_Color"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(material.GetVector("_Undeclared"), Vector4());
    EXPECT_EQ(material.GetTexture("_MainTex"), nullptr);
    EXPECT_TRUE(material.HasProperty(blend));
    EXPECT_TRUE(material.HasProperty("_MainTex"));
    EXPECT_FALSE(material.HasProperty("_Undeclared"));

    // Written by name and read back by id: both ways must reach the same slot, and the written
    // value must now hide the default of 0.25.
    material.SetFloat("_Blend", 0.75f);
    EXPECT_FLOAT_EQ(material.GetFloat(blend), 0.75f);
    material.SetVector("_Transform", Vector4(1, 2, 3, 1));
    EXPECT_EQ(material.GetVector(Shader::PropertyToID("_Transform")), Vector4(1, 2, 3, 1));
    EXPECT_FALSE(material.HasProperty("_Transform")) << "a value does not declare a property";
    material.SetColor("_Color", Color{0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(material.GetVector("_Color"), Vector4(0.5f, 0.5f, 0.5f, 1)) << "colours and vectors share the slot";

    // The unique_ptr keeps the C++ object in memory past DestroyImmediate, which only marks the
    // end of its engine life. The material therefore has to notice the destroyed state itself; the
    // pointer it was given has not changed.
    auto texture = std::make_unique<Texture2D>(4, 2);
    material.SetTexture("_MainTex", texture.get());
    EXPECT_EQ(material.GetTexture(Shader::PropertyToID("_MainTex")), texture.get());
    DestroyImmediate(*texture);
    EXPECT_EQ(material.GetTexture("_MainTex"), nullptr) << "a destroyed texture is not handed out";
}

TEST(MaterialTest, CopyTakesShaderValuesAndNameAndThenGoesItsOwnWay)
{
    Shader shader = MakeFadeShader();
    Material original(shader);
    original.SetName("Fade");
    original.SetFloat("_Blend", 0.5f);

    Material copy(original);
    EXPECT_EQ(copy.Name(), "Fade");
    EXPECT_EQ(copy.GetShader(), &shader);
    // An instance id belongs to the object and not to its contents, so even an exact copy has one
    // of its own.
    EXPECT_NE(copy.InstanceID(), original.InstanceID());
    EXPECT_FLOAT_EQ(copy.GetFloat("_Blend"), 0.5f);

    // Writing to the copy shows that the values were duplicated and not shared: the original has
    // to stay at 0.5.
    copy.SetFloat("_Blend", 1.0f);
    EXPECT_FLOAT_EQ(original.GetFloat("_Blend"), 0.5f);
}

TEST(MaterialTest, BlitRecordsKeepTheValuesOfTheirMoment)
{
    Shader shader = MakeFadeShader();
    Material material(shader);
    RenderTexture source(8, 8), destination(8, 8);
    material.SetFloat("_Blend", 0.3f);

    Graphics::Blit(&source, &destination, &material, 0);
    // Changed after the blit, so the record can still show 0.3 only if Blit took a snapshot of the
    // values. Reading them later through the recorded material would give 0.9.
    material.SetFloat("_Blend", 0.9f);

    const BlitRecord* record = destination.LastBlit();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->source.Get(), &source);
    EXPECT_EQ(record->material.Get(), &material);
    EXPECT_EQ(record->pass, 0);
    EXPECT_FLOAT_EQ(record->values.GetFloat(Shader::PropertyToID("_Blend")), 0.3f);

    Graphics::Blit(&destination, &source);
    ASSERT_NE(source.LastBlit(), nullptr);
    EXPECT_FALSE(source.LastBlit()->material.IsSet()) << "a plain copy names no material";
}

TEST(MaterialTest, RenderTargetSupportFollowsTheDevice)
{
    SystemInfo::SetSupportsRenderTextures(false);
    EXPECT_FALSE(Graphics::SupportsRenderTargets());
    // The override is process-wide and would carry over into later tests if it were not undone.
    // The check above is an EXPECT, so this line is reached even when that check fails.
    SystemInfo::ResetForTests();
    EXPECT_TRUE(Graphics::SupportsRenderTargets());
}

TEST(TextureTest, SizesBelowOneAreRefused)
{
    // Zero is refused as well as negative numbers, and for a render texture a negative third
    // argument is refused too.
    EXPECT_THROW(Texture2D(0, 4), ArgumentOutOfRangeException);
    EXPECT_THROW(RenderTexture(4, -1), ArgumentOutOfRangeException);
    EXPECT_THROW(RenderTexture(4, 4, -8), ArgumentOutOfRangeException);
    Texture2D texture(2, 3);
    texture.Resize(16, 8);
    EXPECT_EQ(texture.Width(), 16);
    EXPECT_EQ(texture.Height(), 8);
}

// Members are constructed in the order they are declared, so shader must stay above shared, whose
// constructor takes it. Both are built anew for each test, so a name or colour set in one does not
// reach the next.
class RendererTest : public Testing::SceneFixture
{
protected:
    Shader shader = MakeFadeShader();
    Material shared{shader};
};

TEST_F(RendererTest, OwnMaterialIsACopyMadeOnceAndLeavesOtherRenderersAlone)
{
    shared.SetName("Wall");
    shared.SetColor("_Color", Color{1, 0, 0, 1});
    auto& first = Create("First").AddComponent<MeshRenderer>();
    auto& second = Create("Second").AddComponent<MeshRenderer>();
    first.SetSharedMaterial(&shared);
    second.SetSharedMaterial(&shared);

    // The first call copies the shared material, adds " (Instance)" to the name and puts the copy
    // in the renderer's own slot. That is why SharedMaterial() returns the copy from then on,
    // while the second renderer still points at the original.
    Material* own = first.GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shared);
    EXPECT_EQ(own->Name(), "Wall (Instance)");
    EXPECT_EQ(first.SharedMaterial(), own);
    EXPECT_EQ(first.GetMaterial(), own) << "made on the first call only";
    EXPECT_EQ(own->GetColor("_Color"), (Color{1, 0, 0, 1}));

    own->SetColor("_Color", Color{0, 1, 0, 1});
    EXPECT_EQ(shared.GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(second.SharedMaterial(), &shared);

    // Given another shared material, the renderer copies that one; the first copy stays valid.
    Material other(shader);
    other.SetName("Floor");
    first.SetSharedMaterial(&other);
    Material* ownFloor = first.GetMaterial();
    EXPECT_EQ(ownFloor->Name(), "Floor (Instance)");
    EXPECT_EQ(own->GetColor("_Color"), (Color{0, 1, 0, 1}));

    auto& bare = Create("Bare").AddComponent<MeshRenderer>();
    // With no material set there is nothing to copy, so callers get null and have to check for it.
    EXPECT_EQ(bare.GetMaterial(), nullptr);
}

TEST_F(RendererTest, BoundsAreTheMeshBoxThroughTheTransform)
{
    auto& object = Create("Box");
    auto& renderer = object.AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer.GetBounds(), (Bounds{Vector3(), Vector3()})) << "no mesh: an empty box at the object";

    Mesh mesh;
    // The third vertex lifts the top to y = 2, which gives a box with centre (0, 0.5, 0) and
    // extents (1, 1.5, 1). Because the centre is off the origin, a transform that dropped it would
    // show up below.
    mesh.SetVertices({{-1, -1, -1}, {1, 1, 1}, {0, 2, 0}});
    EXPECT_EQ(mesh.GetBounds(), Bounds::FromMinMax({-1, -1, -1}, {1, 2, 1}));
    object.AddComponent<MeshFilter>().SetSharedMesh(&mesh);
    object.GetTransform().SetPosition({10, 0, 0});
    object.GetTransform().SetLocalScale({2, 1, 1});
    object.GetTransform().SetEulerAngles({0, 90, 0});

    // Scaled along x to [-2, 2], then turned a quarter about y: x becomes -z.
    const Bounds bounds = renderer.GetBounds();
    // Extents (1, 1.5, 1) scale to (2, 1.5, 1), and the quarter turn swaps x and z to give (1,
    // 1.5, 2). The centre (0, 0.5, 0) is unaffected by either and moves with the position to (10,
    // 0.5, 0).
    EXPECT_NEAR(bounds.center.x, 10, 1e-4);
    EXPECT_NEAR(bounds.center.y, 0.5f, 1e-4);
    EXPECT_NEAR(bounds.extents.x, 1, 1e-4);
    EXPECT_NEAR(bounds.extents.y, 1.5f, 1e-4);
    EXPECT_NEAR(bounds.extents.z, 2, 1e-4);
}

TEST_F(RendererTest, PrimitivesAreUnitShapesAndAFilterWithoutAMeshDrawsItsPrimitive)
{
    for (const PrimitiveType type :
         {PrimitiveType::Quad, PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::InwardSphere})
    {
        const Mesh& mesh = Mesh::Primitive(type);
        EXPECT_EQ(&mesh, &Mesh::Primitive(type)) << "made once";
        const Vector3 size = mesh.GetBounds().size();
        EXPECT_NEAR(size.x, 1, 1e-5) << EnumName(type);
        EXPECT_NEAR(size.y, 1, 1e-5) << EnumName(type);
        EXPECT_NEAR(size.z, type == PrimitiveType::Quad ? 0 : 1, 1e-5) << EnumName(type);
        // Normals and the first UV set run parallel to the vertices, one entry each. Triangles are
        // index triples into the same arrays, so the count must divide by 3 and each index must
        // stay below the vertex count.
        EXPECT_EQ(mesh.Normals().size(), mesh.Vertices().size());
        EXPECT_EQ(mesh.GetUVs(0).size(), mesh.Vertices().size());
        ASSERT_FALSE(mesh.Triangles().empty());
        EXPECT_EQ(mesh.Triangles().size() % 3, 0u);
        for (int index : mesh.Triangles())
            ASSERT_LT(static_cast<std::size_t>(index), mesh.Vertices().size());
    }
    // The sphere's normals point out of it, the inward sphere's into it.
    const Mesh& outward = Mesh::Primitive(PrimitiveType::Sphere);
    const Mesh& inward = Mesh::Primitive(PrimitiveType::InwardSphere);
    // For a sphere about the origin a vertex position is also the outward direction there, so the
    // sign of the dot product tells which way the normal faces. One vertex stands for the rest,
    // and the index needs spheres of more than 100 vertices.
    EXPECT_GT(Vector3::Dot(outward.Normals()[100], outward.Vertices()[100]), 0);
    EXPECT_LT(Vector3::Dot(inward.Normals()[100], inward.Vertices()[100]), 0);
    EXPECT_THROW(Mesh::Primitive(PrimitiveType::None), ArgumentException);

    auto& object = Create("Ball");
    auto& filter = object.AddComponent<MeshFilter>();
    EXPECT_EQ(filter.SharedMesh(), nullptr);
    filter.SetPrimitive(PrimitiveType::Sphere);
    // The filter hands out the same cached mesh that Mesh::Primitive returns, so objects drawing
    // one primitive share its data.
    EXPECT_EQ(filter.SharedMesh(), &outward);
    Mesh own;
    filter.SetSharedMesh(&own);
    EXPECT_EQ(filter.SharedMesh(), &own) << "a named mesh comes first";
}

// Gives each test a project root of its own with an Assets directory, and captures the log for the
// whole test so that warnings from loading can be compared.
class RenderAssetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Asset files name their types by string, so the types have to be registered before a test
        // loads anything.
        RegisterPlatformTypes();
        RegisterRenderTypes();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal. The name it makes is unique, which keeps runs at the same time
        // apart.
        char pattern[] = "/tmp/corvale-render-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "Assets");
    }
    // Runs after a failed ASSERT in the test body too, so the directory does not stay behind.
    void TearDown() override { std::filesystem::remove_all(root); }
    // The temporary stream is closed at the end of the statement, so the text is complete before
    // the database opens the file.
    void Write(const char* name, const char* text) { std::ofstream(root / "Assets" / name) << text; }

    std::filesystem::path root;
    Testing::LogCapture log;
};

TEST_F(RenderAssetTest, MaterialShaderAndTextureLoadFromFiles)
{
    // The three files are linked by guid: Dim.asset names this shader and the texture below, so
    // loading that one path has to bring in the other two.
    Write("Fade.asset", R"({"guid": "b0000000000000000000000000000001", "type": "HostkitEngine.Shader",
        "name": "Test/FileFade", "fields": {"passCount": 2, "properties": [
          {"name": "_Blend", "type": "Float", "default": [0.5, 0, 0, 0]},
          {"name": "_BlendTex", "type": "Texture"}]}})");
    Write("Black.asset", R"({"guid": "b0000000000000000000000000000002", "type": "HostkitEngine.Texture2D",
        "fields": {"width": 0, "height": 4, "filterMode": "Point"}})");
    Write("Dim.asset", R"({"guid": "b0000000000000000000000000000003", "type": "HostkitEngine.Material",
        "fields": {"shader": {"guid": "b0000000000000000000000000000001"},
                   "colors": [{"name": "_Color", "value": [0.1, 0.2, 0.3, 1]}],
                   "vectors": [{"name": "_Transform", "value": [1, 2, 3, 4]}],
                   "textures": [{"name": "_BlendTex", "value": {"guid": "b0000000000000000000000000000002"}}]}})");
    AssetDatabase assets(root);

    auto* material = dynamic_cast<Material*>(assets.LoadAtPath("Assets/Dim.asset"));
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->GetShader(), nullptr);
    EXPECT_EQ(material->GetShader()->Name(), "Test/FileFade");
    // A shader loaded from a file can be found by name just like one constructed in code, and it
    // is the same object the material uses.
    EXPECT_EQ(Shader::Find("Test/FileFade"), material->GetShader());
    EXPECT_EQ(material->PassCount(), 2);
    EXPECT_TRUE(material->HasProperty("_Blend"));
    EXPECT_FLOAT_EQ(material->GetFloat("_Blend"), 0.5f) << "the shader's default";
    EXPECT_EQ(material->GetColor("_Color"), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(material->GetVector("_Transform"), Vector4(1, 2, 3, 4));

    auto* texture = dynamic_cast<Texture2D*>(material->GetTexture("_BlendTex"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), "Black");
    EXPECT_EQ(texture->GetFilterMode(), FilterMode::Point);
    EXPECT_EQ(texture->Width(), 1) << "a zero width from a file is raised to 1";
    // The warning quotes the size as the file gave it, 0x4, and not the corrected one. Comparing
    // the whole list also shows that the load warned about nothing else.
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{"Texture 'Black' has the size 0x4; sizes below 1 are taken as 1."}));
}

TEST_F(RenderAssetTest, SavingAMaterialWritesItsValuesByNameAndKind)
{
    Shader shader = MakeFadeShader();
    Material material(shader);
    material.SetFloat("_Blend", 0.5f);
    material.SetColor("_Color", Color{1, 0, 0, 1});
    material.SetVector("_Transform", Vector4(1, 1, 2, 2));

    // Has to run before the fields are written, as OnAfterLoad has to run after they are read: the
    // pair carries values between the live material and its saved fields.
    material.OnBeforeSave();
    Material reloaded;
    // The loader's path: saved fields are read back by the type's field list, then OnAfterLoad.
    for (const FieldInfo* field : Material::StaticType().AllFields())
    {
        WriteContext writer(nullptr);
        ReadContext reader("Saved.asset", nullptr);
        // The shader is a reference to another object and is left out. The reloaded material
        // therefore has no shader defaults to fall back on, and the values checked below can come
        // only from the saved fields.
        if (field->Name != "shader")
            field->Read(reloaded, field->Write(material, writer), reader);
    }
    reloaded.OnAfterLoad();
    EXPECT_FLOAT_EQ(reloaded.GetFloat("_Blend"), 0.5f);
    EXPECT_EQ(reloaded.GetColor("_Color"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(reloaded.GetVector("_Transform"), Vector4(1, 1, 2, 2));
}

} // namespace
