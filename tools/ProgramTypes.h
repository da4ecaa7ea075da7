#pragma once
// The types the program knows besides the engine's: what a project's files may name.

namespace Corvale::Tools
{

/// Registers the story nodes, the input helpers, the app features and the editor's view states
/// (which `corvale edit` saves next to the graphs). Tests that play a project as the program does
/// call it too.
void RegisterProgramTypes();

} // namespace Corvale::Tools
