/*
 * Registers the config's fields with the type system and keeps the one instance that callers
 * share. Two function-local statics hold the state: Defaults() owns a fallback object, while
 * Cached() is only a handle to whichever object is in use. Instance() tries the handle, then the
 * packaged asset, then the fallback, and ResetInstance() empties both so that the next call starts
 * over.
 */
#include "editor/GraphVisualConfig.h"

#include "platform/assets/Resources.h"
#include "platform/world/Reflect.h"

namespace Tarn::Plotweaver::Graph::Config
{

TARN_DEFINE_TYPE(GraphVisualConfig)
{
    using C = GraphVisualConfig;
    // Each string is a literal separate from the member pointer beside it, so renaming a member
    // leaves its registered name unchanged until the literal is edited too. A member added to the
    // class also needs an entry here to be registered.
    type.Field("ZoomSensitivity", &C::ZoomSensitivity)
        .Field("NodeHeight", &C::NodeHeight)
        .Field("NodeWidth", &C::NodeWidth)
        .Field("NodeXSpace", &C::NodeXSpace)
        .Field("NodeYSpace", &C::NodeYSpace)
        .Field("GridSpace", &C::GridSpace)
        .Field("MinGridSpacePercent", &C::MinGridSpacePercent)
        .Field("GridColor", &C::GridColor)
        .Field("ConnectionWidth", &C::ConnectionWidth)
        .Field("ConnectionColor", &C::ConnectionColor)
        .Field("NewConnectionColor", &C::NewConnectionColor)
        .Field("HardConnectionColor", &C::HardConnectionColor)
        .Field("EditConnectionColor", &C::EditConnectionColor)
        .Field("SelectedColor", &C::SelectedColor)
        .Field("MarqueeColor", &C::MarqueeColor)
        .Field("MarqueeBorderColor", &C::MarqueeBorderColor)
        .Field("LabelColor", &C::LabelColor)
        .Field("SelectionBorderWidth", &C::SelectionBorderWidth)
        .Field("MinZoom", &C::MinZoom)
        .Field("MaxZoom", &C::MaxZoom)
        .Field("PasteOffset", &C::PasteOffset)
        .Field("SnapToGrid", &C::SnapToGrid)
        .Field("LinesOnTop", &C::LinesOnTop)
        .Field("AnnotationColors", &C::AnnotationColors)
        .Field("DefaultAnnotationSize", &C::DefaultAnnotationSize)
        .Field("BoundAnnotationDefaulOffset", &C::BoundAnnotationDefaulOffset)
        .Field("DebugColor", &C::DebugColor)
        .Field("InfoColor", &C::InfoColor)
        .Field("WarningColor", &C::WarningColor)
        .Field("ErrorColor", &C::ErrorColor)
        .Field("DrawInfo", &C::DrawInfo)
        .Field("SmallNudgeDistance", &C::SmallNudgeDistance)
        .Field("NormalNudgeDistance", &C::NormalNudgeDistance);
}

// The static is created on the first call, so use during another file's static initialisation
// still finds it constructed. It stays empty until Instance() needs the fallback.
std::unique_ptr<GraphVisualConfig>& GraphVisualConfig::Defaults()
{
    static std::unique_ptr<GraphVisualConfig> defaults;
    return defaults;
}

Engine::Ref<GraphVisualConfig>& GraphVisualConfig::Cached()
{
    static Engine::Ref<GraphVisualConfig> cached;
    return cached;
}

GraphVisualConfig& GraphVisualConfig::Instance()
{
    // A handle, so that an asset of a project closed since reads as gone instead of dangling.
    Engine::Ref<GraphVisualConfig>& cached = Cached();
    if (cached)
        return *cached;
    cached = Engine::Resources::Load<GraphVisualConfig>(DefaultPath);
    if (!cached)
    {
        // An existing fallback is reused, so falling back again after a loaded asset has gone
        // gives the same object. Once cached, the fallback stays in use even if an asset appears
        // at DefaultPath, until ResetInstance() is called.
        if (!Defaults())
            Defaults() = std::make_unique<GraphVisualConfig>();
        cached = Defaults().get();
    }
    return *cached;
}

void GraphVisualConfig::ResetInstance()
{
    // The handle is dropped before the object it may refer to is destroyed. A reference to the
    // fallback obtained earlier from Instance() must not be used after this.
    Cached().Reset();
    Defaults().reset();
}

} // namespace Tarn::Plotweaver::Graph::Config
