#pragma once
// The declarations node kinds and editor classes carry (read through TypeInfo::GetAttribute):
//   NodeMenuAttribute    the node kind's entry in the editor's node-creation menu;
//   NodeHelpAttribute    the node kind's help text;
//   PlotweaverAttribute  marks a graph-editor class as the editor of a graph type.

#include "platform/core/TypeInfo.h"

#include <string>

namespace Tarn::Plotweaver::VignetteData
{

class NodeMenuAttribute : public Engine::Attribute
{
public:
    /// For VignetteGraph and every graph type derived from it, priority 0.
    explicit NodeMenuAttribute(std::string menuPath);
    NodeMenuAttribute(std::string menuPath, const Engine::TypeInfo& vignetteGraphType, int priority = 0);

    /// "/"-separated; the last segment is the entry's DisplayName.
    std::string MenuPath;
    /// The graph type whose editor offers the entry.
    const Engine::TypeInfo* VignetteGraphType;
    /// Orders the entries.
    int Priority = 0;

    std::string DisplayName() const;
};

class NodeHelpAttribute : public Engine::Attribute
{
public:
    explicit NodeHelpAttribute(std::string helpText) : HelpText(std::move(helpText)) {}
    std::string HelpText;
};

class PlotweaverAttribute : public Engine::Attribute
{
public:
    explicit PlotweaverAttribute(const Engine::TypeInfo& graphType) : vignetteGraphType(&graphType) {}
    const Engine::TypeInfo* vignetteGraphType;

    /// Whether the editor class `plotweaverType` declares itself (or through a base) for exactly
    /// `graphType`. Throws ArgumentException when `graphType`, or the graph type of one of the
    /// declarations met before a match, is not VignetteGraph or derived from it.
    static bool IsPlotweaverFor(const Engine::TypeInfo& plotweaverType, const Engine::TypeInfo& graphType);
};

} // namespace Tarn::Plotweaver::VignetteData
