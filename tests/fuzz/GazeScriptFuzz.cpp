// A gaze script of timed head turns and button presses.

#include "FuzzSupport.h"

#include "GazeScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::Prepare();
    std::string error;
    Corvale::Tools::GazeScript::Parse(Fuzzing::Text(data, size), "fuzz.json", error);
    return 0;
}
