/*
 * Adds the program's own types to the engine's registry: three modules each register their own
 * set, and the graph view state is registered directly by its type.
 */
#include "ProgramTypes.h"

#include "app/features/AppFeatureTypes.h"
#include "editor/GraphViewState.h"
#include "input/helpers/InputHelperTypes.h"
#include "platform/core/TypeInfo.h"
#include "story/nodes/StoryNodeTypes.h"

namespace Corvale::Tools
{

void RegisterProgramTypes()
{
    Tarn::Corvale::Vignette::Data::RegisterStoryNodeTypes();
    Tarn::Corvale::Input::RegisterInputHelperTypes();
    Tarn::Corvale::RegisterAppFeatureTypes();
    Engine::TypeRegistry::Instance().Register<Tarn::Plotweaver::Graph::GraphViewState>();
}

} // namespace Corvale::Tools
