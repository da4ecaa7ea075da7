/*
 * Fills the type registry that GraphEditor::StoreViewFunctions scans during Initialize. Views
 * registered after that scan are not found until it runs again, so this call belongs before an
 * editor is set up.
 */
#include "editor/EditorTypes.h"

#include "editor/GraphViewState.h"
#include "editor/GraphVisualConfig.h"
#include "editor/NodeView.h"
#include "gui/GuiToolkitTypes.h"
#include "platform/core/TypeInfo.h"
#include "story/graph/StoryGraphTypes.h"

namespace Tarn::Plotweaver::Graph
{

void RegisterEditorTypes()
{
    RegisterStoryGraphTypes();
    Core::ImmediateGui::RegisterGuiToolkitTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<Config::GraphVisualConfig>();
    registry.Register<GraphViewState>();
    registry.Register<NodeViews::NodeView>();
    registry.Register<NodeViews::NodeEditView>();
}

} // namespace Tarn::Plotweaver::Graph
