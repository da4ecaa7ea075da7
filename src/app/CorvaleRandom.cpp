/*
 * Forwards each call to the engine's random source, keeping no state.
 */
#include "app/CorvaleRandom.h"

#include "platform/math/Random.h"

namespace Tarn::Corvale
{

float CorvaleRandom::Random()
{
    return Engine::Random::Value();
}

} // namespace Tarn::Corvale
