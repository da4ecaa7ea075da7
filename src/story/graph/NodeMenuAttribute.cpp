/*
 * Ties node kinds and editor classes to graph types, and answers which name a menu entry shows and
 * whether an editor class belongs to a graph type.
 */
#include "story/graph/NodeMenuAttribute.h"

#include "platform/core/Exceptions.h"
#include "story/graph/VignetteGraph.h"

namespace Tarn::Plotweaver::VignetteData
{

NodeMenuAttribute::NodeMenuAttribute(std::string menuPath)
    : NodeMenuAttribute(std::move(menuPath), VignetteGraph::StaticType())
{
}

NodeMenuAttribute::NodeMenuAttribute(std::string menuPath, const Engine::TypeInfo& vignetteGraphType, int priority)
    : MenuPath(std::move(menuPath)), VignetteGraphType(&vignetteGraphType), Priority(priority)
{
}

std::string NodeMenuAttribute::DisplayName() const
{
    const auto slash = MenuPath.rfind('/');
    // "State/Outlet" gives "Outlet", while "Jump" has no slash and comes back whole. A path that
    // ends in a slash gives an empty name.
    return slash == std::string::npos ? MenuPath : MenuPath.substr(slash + 1);
}

bool PlotweaverAttribute::IsPlotweaverFor(const Engine::TypeInfo& plotweaverType, const Engine::TypeInfo& graphType)
{
    const Engine::TypeInfo& graphBase = VignetteGraph::StaticType();
    if (!graphBase.IsAssignableFrom(graphType))
        throw Engine::ArgumentException("The type specified by 'graphType' must be a subtype of VignetteGraph.",
                                        "graphType");
    for (const PlotweaverAttribute* attribute : plotweaverType.GetAttributesOf<PlotweaverAttribute>(true))
    {
        // Each declaration is checked before it is compared, so a wrong one throws even when a
        // later one would match.
        if (!graphBase.IsAssignableFrom(*attribute->vignetteGraphType))
            throw Engine::ArgumentException("PlotweaverAttribute used on class " + plotweaverType.Name() +
                                            " to specify a type (" + attribute->vignetteGraphType->Name() +
                                            ") that does not inherit from VignetteGraph.");
        // Compares type identity, not inheritance: an editor declared for a base graph type does
        // not match a graph type derived from it.
        if (attribute->vignetteGraphType == &graphType)
            return true;
    }
    return false;
}

} // namespace Tarn::Plotweaver::VignetteData
