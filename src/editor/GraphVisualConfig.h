#pragma once
// GraphVisualConfig: the graph editor's visual constants (sizes, spacing, colours, zoom bounds,
// snapping), a data asset. Every editor takes its visuals from Instance() when it is made: the asset
// at the resource path "Config/GraphVisualConfig" when the project has one, otherwise an instance
// holding the defaults below, cached for the process.

#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Tarn::Plotweaver::Graph::Config
{

class GraphVisualConfig : public Engine::Object
{
    TARN_OBJECT(GraphVisualConfig, Engine::Object, "Tarn.Plotweaver.Graph.Config.GraphVisualConfig")

public:
    static constexpr std::string_view DefaultPath = "Config/GraphVisualConfig";

    /// The packaged asset at DefaultPath, loaded on first use; the defaults when there is none.
    static GraphVisualConfig& Instance();
    /// Forgets the cached instance (tests, and a project opened after the first use).
    static void ResetInstance();

    float ZoomSensitivity = 0.01f;
    float NodeHeight = 220.0f;
    float NodeWidth = 300.0f;
    float NodeXSpace = 150.0f;
    float NodeYSpace = 40.0f;
    int GridSpace = 20;
    float MinGridSpacePercent = 0.12f;
    Engine::Color GridColor = Engine::Color(Engine::Color32(70, 70, 70, 255));
    float ConnectionWidth = 3.0f;
    Engine::Color32 ConnectionColor{255, 255, 255, 255};
    Engine::Color32 NewConnectionColor{0, 255, 20, 255};
    Engine::Color32 HardConnectionColor{255, 0, 0, 255};
    Engine::Color32 EditConnectionColor{0, 255, 73, 255};
    Engine::Color32 SelectedColor{9, 236, 55, 184};
    Engine::Color32 MarqueeColor{21, 120, 234, 40};
    Engine::Color32 MarqueeBorderColor{21, 120, 234, 210};
    Engine::Color32 LabelColor{128, 128, 128, 142};
    int SelectionBorderWidth = 10;
    float MinZoom = 0.07f;
    float MaxZoom = 2.0f;
    Engine::Vector2 PasteOffset{40.0f, 40.0f};
    bool SnapToGrid = false;
    bool LinesOnTop = false;
    std::vector<Engine::Color32> AnnotationColors{{57, 168, 223, 60}, {42, 81, 156, 60},  {180, 180, 180, 60},
                                                  {242, 76, 39, 60},  {242, 144, 39, 60}, {93, 161, 15, 60}};
    Engine::Vector2 DefaultAnnotationSize{780.0f, 400.0f};
    Engine::RectOffset BoundAnnotationDefaulOffset{40, 40, 160, 40};
    Engine::Color32 DebugColor{101, 249, 255, 255};
    Engine::Color32 InfoColor{255, 221, 96, 255};
    Engine::Color32 WarningColor{255, 185, 0, 255};
    Engine::Color32 ErrorColor{255, 24, 230, 255};
    bool DrawInfo = false;
    float SmallNudgeDistance = 5.0f;
    float NormalNudgeDistance = 20.0f;

private:
    static std::unique_ptr<GraphVisualConfig>& Defaults();
    static Engine::Ref<GraphVisualConfig>& Cached();
};

} // namespace Tarn::Plotweaver::Graph::Config
