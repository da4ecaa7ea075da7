/*
 * Checks that the playables of eight clip kinds refuse a play state outside the enumeration. A
 * small factory turns a node type into a function that builds the playable and sets the state, so
 * one loop can run the same three bad values against them all, 24 combinations in total.
 */
#include "platform/core/Exceptions.h"
#include "sequencer/ControlDiscreteSwitchSequencerNode.h"
#include "sequencer/CrossFadeAnimationNode.h"
#include "sequencer/MixerParameterNode.h"
#include "sequencer/PlayParticleSystemNode.h"
#include "sequencer/RendererActiveNode.h"
#include "sequencer/ScreenFadeNode.h"
#include "sequencer/TweenNode.h"
#include "sequencer/TypewriterNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ClipPlayStateRangeTests
{

using namespace Tarn::Corvale::Sequencer;

// Builds the playable of one clip kind from a node that lives as long as the case.
template <class Node> std::function<void(PlayState)> ChangeStateOf()
{
    return [](PlayState value)
    {
        // The node is declared before the storage, so it is destroyed after it and outlives a
        // playable kept there that refers back to it.
        Node node;
        ClipStorage storage(1);
        // The node has no content and no owner is passed, so the range check has to work on a bare
        // clip.
        node.GeneratePlayable(nullptr, storage)->SetState(value);
    };
}

TEST(ClipPlayStateRangeTest, AStateOutsideTheEnumerationIsAnOutOfRangeArgument)
{
    struct Case
    {
        const char* kind;
        std::function<void(PlayState)> changeState;
    };
    const Case cases[] = {
        {"cross-fade animation", ChangeStateOf<Data::CrossFadeAnimationNode>()},
        {"mixer parameter", ChangeStateOf<Data::MixerParameterNode>()},
        {"particle", ChangeStateOf<Data::PlayParticleSystemNode>()},
        {"typewriter", ChangeStateOf<Data::TypewriterNode>()},
        {"renderer active", ChangeStateOf<Data::RendererActiveNode>()},
        {"control discrete switch", ChangeStateOf<Data::ControlDiscreteSwitchSequencerNode>()},
        {"tween", ChangeStateOf<Data::TweenNode>()},
        {"screen fade", ChangeStateOf<Data::ScreenFadeNode>()},
    };
    for (const Case& clip : cases)
        for (const int value : {4, -1, 1000})
        {
            SCOPED_TRACE(std::string(clip.kind) + " " + std::to_string(value));
            try
            {
                clip.changeState(static_cast<PlayState>(value));
                // Reached when the state was accepted. The failure is recorded and the loop goes
                // on, so one run shows the other kinds and values that fail as well.
                ADD_FAILURE() << "no error";
            }
            catch (const Engine::ArgumentOutOfRangeException& error)
            {
                // The error carries the parameter's name and the rejected number as decimal text,
                // such as -1.
                EXPECT_EQ(error.ParamName(), "value");
                EXPECT_EQ(error.ActualValue(), std::to_string(value));
            }
        }
}

} // namespace ClipPlayStateRangeTests
