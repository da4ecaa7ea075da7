/*
 * Steps the world until its game time has advanced by the requested seconds.
 */
#include "support/SceneFixture.h"

namespace Testing
{

void SceneFixture::StepSeconds(double seconds, double frame)
{
    // At a scale of zero game time stands still, and the loop below would not end.
    if (world.Clock().timeScale <= 0)
    {
        ADD_FAILURE() << "StepSeconds needs a positive time scale";
        return;
    }
    const double end = world.Clock().gameTime + seconds;
    while (world.Clock().gameTime < end)
        world.Step(frame);
}

} // namespace Testing
