#pragma once
// The check a player runs after loading the start scene: the experience cannot run without a
// registered application root that holds its configuration.

#include <optional>
#include <string>

namespace Engine
{
class World;
}

namespace Tarn::Corvale
{

/// Null when a registered application root with configuration is present. Otherwise the message to
/// report: no CorvaleApp in any loaded scene, or one whose configuration (_data) is missing.
std::optional<std::string> CheckAppConfiguration(const Engine::World& world);

} // namespace Tarn::Corvale
