// Composite format strings ("{0:F2} of {1,-8}") over arguments of every kind.

#include "FuzzSupport.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/math/Vector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::Prepare();
    const std::string_view format = Fuzzing::Text(data, size);
    try
    {
        Engine::Format(format, 42, -7.25f, 1e300, std::string("text"), "chars", true, Engine::Vector3(1, 2, 3),
                       std::int64_t{-9'000'000'000}, 'c');
    }
    catch (const Engine::PlatformException&)
    {
        // A malformed format is refused with an exception: the expected outcome.
    }
    return 0;
}
