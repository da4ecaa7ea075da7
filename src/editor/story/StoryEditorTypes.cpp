/*
 * Runs the registration functions of the generic editor, the story nodes and the two sets of node
 * views in turn, then registers MissingNode directly with the shared type registry.
 */
#include "editor/story/StoryEditorTypes.h"

#include "editor/EditorTypes.h"
#include "editor/story/ProjectDataController.h"
#include "editor/story/SequenceNodeViews.h"
#include "editor/story/VignetteNodeView.h"
#include "story/nodes/StoryNodeTypes.h"

namespace Tarn::Plotweaver::PlotweaverCore
{

void RegisterStoryEditorTypes()
{
    Graph::RegisterEditorTypes();
    Corvale::Vignette::Data::RegisterStoryNodeTypes();
    NodeViews::RegisterStoryNodeViews();
    NodeViews::RegisterSequenceNodeViews();
    Engine::TypeRegistry::Instance().Register<MissingNode>();
}

} // namespace Tarn::Plotweaver::PlotweaverCore
