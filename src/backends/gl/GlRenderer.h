#pragma once
// GlRenderer: the render back end (platform/render/RenderBackend.h) over OpenGL ES 3.0, with shaders in
// the subset desktop GL 3.3 also runs. It needs a current context (HeadlessContext, or a window's) and
// draws the screen into a frame buffer of its own, which a recorder reads and a window shows.
// docs/RENDERING.md says what it draws and how.

#include "backends/gl/FontAtlas.h"
#include "backends/gl/ImageFile.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/RenderBackend.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine
{
class Graphic;
class Light;
class SceneObject;
class Material;
class Mesh;
class Renderer;
class Texture;
} // namespace Engine

namespace Engine::Gl
{

class ShaderProgram;

/// Where the renderer finds what assets name: the project folder (images) and the font file.
struct RendererFiles
{
    std::filesystem::path projectRoot;
    std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

/// A corner of a flat triangle drawn over the screen: screen pixels (y down), texture coordinates (v up).
struct OverlayVertex
{
    float x, y, u, v;
};

class GlRenderer : public RenderBackend
{
public:
    /// Installs itself as the render back end; throws std::runtime_error when the shaders do not build.
    GlRenderer(RendererFiles files, int screenWidth, int screenHeight);
    ~GlRenderer() override;

    void DrawView(Camera& camera, RenderTexture* target) override;
    void Blit(Texture* source, RenderTexture* destination, const Material* material, int pass) override;
    /// The screen-space overlay canvases, over the whole screen (each eye's half in stereo).
    void DrawOverlay() override;

    /// Frees what belongs to destroyed objects and clears the screen to black: call before each frame.
    void BeginFrame();
    /// The screen's pixels, rows top to bottom.
    RgbaImage ReadScreen() const;
    int ScreenWidth() const noexcept { return screenWidth_; }
    int ScreenHeight() const noexcept { return screenHeight_; }
    /// The frame buffer that holds the screen.
    unsigned ScreenFramebuffer() const noexcept { return screen_.framebuffer; }

    // Flat drawing over the screen, after the cameras (the GUI back end; GlOverlay.cpp). Draw calls go
    // between BeginOverlay and EndOverlay.
    /// The font, baked on first use; null when it cannot be read.
    const FontAtlas* Font();
    /// The font for a text about to be drawn: without one, why is logged, once.
    const FontAtlas* FontToDraw();
    /// Binds the screen and sets blended drawing without depth in screen pixels.
    void BeginOverlay();
    /// Cuts what is drawn next to `clip` (screen pixels, y down); none: the whole screen.
    void ClipOverlay(const std::optional<Rect>& clip);
    /// Triangles of `texture` (white when null) tinted by `color`.
    void DrawOverlay(const std::vector<OverlayVertex>& triangles, const Texture* texture, const Color& color);
    /// Triangles whose texture coordinates point into the font's atlas: text in `color`.
    void DrawOverlayText(const std::vector<OverlayVertex>& triangles, const Color& color);
    void EndOverlay();

private:
    struct GpuTexture
    {
        Ref<Texture> owner;
        unsigned texture = 0;
        unsigned framebuffer = 0;
        unsigned depth = 0;
        int width = 0;
        int height = 0;
        bool translucent = false;
        // The Texture2D pixels version last uploaded.
        std::uint64_t version = 0;
        // A render texture's size when its frame buffer was made (a refused one is smaller).
        int requestedWidth = 0;
        int requestedHeight = 0;
        // The sampling last set on the texture object (GL keeps it there), so a bind sets it only on change.
        int filter = 0;
        int wrap = 0;
    };
    struct GpuMesh
    {
        Ref<Mesh> owner;
        unsigned vertexArray = 0;
        unsigned buffers[2] = {0, 0};
        int indexCount = 0;
    };
    struct Lighting;
    /// A renderer to draw in a view, resolved while gathering so the draw loop touches nothing else.
    struct DrawItem
    {
        const GpuMesh* mesh = nullptr;
        const Material* material = nullptr;
        Matrix4x4 model;
        // For translucent items: squared distance from the eye and scene order.
        float distance = 0;
        std::size_t order = 0;
    };

    GpuTexture& TextureOf(Texture* texture);
    void Upload(GpuTexture& gpu, int width, int height, const unsigned char* pixels);
    /// Pixels given as rows top to bottom.
    void UploadTopDown(GpuTexture& gpu, int width, int height, const std::vector<unsigned char>& pixels);
    void UploadPixels(GpuTexture& gpu, int width, int height, const std::vector<Color32>& pixels);
    /// A texture's image file, white without one, magenta after an error naming a bad one.
    void UploadImage(GpuTexture& gpu, const Texture& texture);
    /// Makes `gpu` a frame buffer of the size; false with `error` (and a 1 x 1 one) when the driver
    /// cannot or the size is over its limits.
    bool AttachTarget(GpuTexture& gpu, int width, int height, std::string& error);
    const GpuMesh* MeshOf(const Mesh& mesh);
    void BindTarget(RenderTexture* target);
    void BindTexture(GpuTexture& gpu, int unit);
    /// Drawn after the opaque ones, blended: a colour with alpha below 1 or a texture with see-through pixels.
    bool IsTranslucent(const Material* material);
    /// Lists the object's live renderers and world-space graphics on the camera's layers, the graphics
    /// of the camera's screen canvases, the first directional light and the first point and spot
    /// lights, and its children's; an inactive object hides its children. `parentToWorld` is the
    /// parent's world matrix, so each object's is made once.
    void Gather(const SceneObject& object, const Matrix4x4& parentToWorld, const Camera& camera);
    /// Lists the graphics of live overlay canvases on the object and below it, in hierarchy order.
    void GatherOverlay(const SceneObject& object);
    void GatherRenderer(const Renderer& renderer, const Mesh* mesh, const Matrix4x4& model, const Vector3& eye);
    /// Clears by the camera's flags and draws what Gather listed, seen through `view`.
    void DrawScene(const Camera& camera, const Matrix4x4& view, const Lighting& lighting);
    /// Draws the opaque renderers' depth as the directional light sees them around the camera; gives
    /// the matrix from the world to the map.
    Matrix4x4 DrawShadowMap(const Camera& camera, const Light& light);
    /// The left (0) or right (1) half of the screen.
    void SetEyeViewport(int side);
    void DrawItems(const std::vector<DrawItem>& items);
    /// Sets the colour, texture, texture transform and lighting of a material (magenta for none).
    void ApplyMaterial(const Material* material);
    void DrawMesh(const GpuMesh& mesh, const Matrix4x4& model);
    /// The sky material's texture on an inward sphere around the camera, when there is one.
    void DrawSky(const Camera& camera, const Lighting& lighting);
    /// A graphic seen through `projectionToWorld` (a view's projection times its view, or a screen
    /// canvas's projection times the canvas's world-to-local matrix).
    void DrawGraphic(const Graphic& graphic, const Matrix4x4& projectionToWorld);
    /// Graphics of screen-space canvases, in hierarchy order (later ones over earlier ones), laid out
    /// in the pixels of a view `width` x `height` centred on its canvas.
    void DrawScreenGraphics(const std::vector<const Graphic*>& graphics, int width, int height);
    /// Six vertices over `area`, a part of the graphic's rectangle, showing the texture's region `uv`.
    void AppendQuad(const Rect& graphic, const Rect& area, const Rect& uv);
    /// A sliced image: the corners as they are, the edges stretched along, the middle both ways.
    void AppendSlices(const Rect& rect, const Rect& uv, const Vector4& border, const Texture& texture);
    void DrawQuads(const std::vector<float>& vertices);
    void DrawOverlayTriangles(const std::vector<OverlayVertex>& triangles, const Color& color, bool alphaOnly);
    void Release(GpuTexture& gpu);
    void Release(GpuMesh& mesh);

    RendererFiles files_;
    int screenWidth_;
    int screenHeight_;
    GpuTexture screen_;
    GpuTexture white_;
    GpuTexture magenta_;
    std::optional<GpuTexture> fontTexture_;
    std::optional<FontAtlas> font_;
    bool fontFailed_ = false;
    // Why the font cannot be read, until it is logged.
    std::string fontError_;
    std::unique_ptr<ShaderProgram> meshProgram_;
    std::unique_ptr<ShaderProgram> uiProgram_;
    std::unique_ptr<ShaderProgram> blitProgram_;
    std::unique_ptr<ShaderProgram> depthProgram_;
    // The directional light's shadow map, made on first use.
    unsigned shadowTexture_ = 0;
    unsigned shadowFramebuffer_ = 0;
    unsigned emptyVertexArray_ = 0;
    unsigned uiVertexArray_ = 0;
    unsigned uiBuffer_ = 0;
    std::unordered_map<InstanceId, GpuTexture> textures_;
    std::unordered_map<InstanceId, GpuMesh> meshes_;
    // Meshes whose streams are malformed: reported once, then skipped.
    std::unordered_set<InstanceId> badMeshes_;
    // Scratch lists reused frame after frame.
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> translucent_;
    const Light* light_ = nullptr;
    // The first live point and spot lights, in scene order, at most MaxLocalLights.
    std::vector<const Light*> localLights_;
    // Squared distance from the eye, scene order, and what to draw.
    std::vector<std::tuple<float, std::size_t, const Graphic*>> graphics_;
    // Graphics of the view's screen-space camera canvases, then of the overlay canvases.
    std::vector<const Graphic*> cameraGraphics_;
    std::vector<const Graphic*> overlayGraphics_;
    // The last material whose translucency was looked up while gathering, and the answer: neighbours
    // mostly share one.
    const Material* lastGathered_ = nullptr;
    bool lastTranslucent_ = false;
    // The material the mesh program holds now (null draws magenta); empty after a change of view.
    std::optional<const Material*> applied_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<float> uiVertices_;
    std::vector<unsigned char> uploadBytes_;
};

} // namespace Engine::Gl
