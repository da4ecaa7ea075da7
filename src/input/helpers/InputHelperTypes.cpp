/*
 * Puts the gaze helper components into the shared type registry after the sequencer and input
 * libraries have registered theirs, so one call covers all three.
 */
#include "input/helpers/InputHelperTypes.h"

#include "input/InputTypes.h"
#include "input/helpers/GazeGuide.h"
#include "input/helpers/GazeIncrementer.h"
#include "input/helpers/GazeSequence.h"
#include "input/helpers/PanelAdvanceSwitch.h"
#include "platform/core/TypeInfo.h"
#include "sequencer/SequencerTypes.h"

namespace Tarn::Corvale::Input
{

void RegisterInputHelperTypes()
{
    // GazeSequence has fields of sequencer types, and PanelAdvanceSwitch refers to a switch from
    // the input library.
    Sequencer::RegisterSequencerTypes();
    RegisterInputTypes();

    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<GazeSequence>();
    registry.Register<GazeIncrementer>();
    registry.Register<GazeGuide>();
    registry.Register<PanelAdvanceSwitch>();
}

} // namespace Tarn::Corvale::Input
