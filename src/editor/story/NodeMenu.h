#pragma once
// NodeMenu: the node kinds a graph type's editor offers, as a tree of submenus built from the kinds'
// NodeMenuAttribute paths ("Flow/Jump": submenu "Flow", entry "Jump"), in the type registry's order
// of registration, plus the recently used kinds (stored under "Recents_NodeMenu_" + the graph type's
// full name). With inheritNodes, kinds declared for a base of the graph type are offered too.

#include "editor/story/EditorRecents.h"
#include "platform/core/TypeInfo.h"
#include "story/graph/NodeMenuAttribute.h"

#include <memory>
#include <string>
#include <vector>

namespace Tarn::Plotweaver::PlotweaverCore
{

class NodeMenu
{
public:
    static constexpr int MAX_RECENTS = 5;
    static constexpr std::string_view RECENTS_PREFIX = "Recents_NodeMenu_";

    struct NodeMenuEntry
    {
        int priority = 0;
        /// The last segment of the menu path.
        std::string nodeName;
        const Engine::TypeInfo* nodeType = nullptr;
        /// Entries are equal when their names are.
        bool operator==(const NodeMenuEntry& other) const { return nodeName == other.nodeName; }
    };

    class SubMenu
    {
    public:
        explicit SubMenu(std::string name_) : name(std::move(name_)) {}
        std::string name;
        std::vector<std::unique_ptr<SubMenu>> subMenus;
        std::vector<NodeMenuEntry> entries;

        /// "*" (everything in this submenu) followed by the submenus' names.
        std::vector<std::string> GetMenusForToolbar() const;
        /// This submenu's entries and its submenus', each name once (the first found), ordered by
        /// priority (highest first), then by name.
        std::vector<NodeMenuEntry> GetDistinctEntries() const;
        /// This submenu's entries, then every submenu's, duplicates included.
        std::vector<NodeMenuEntry> GetAllEntries() const;
        SubMenu& Child(const std::string& childName);
    };

    NodeMenu(const Engine::TypeInfo& vignetteGraphType, bool inheritNodes);
    virtual ~NodeMenu() = default;

    SubMenu Root{""};
    const Engine::TypeInfo& vignetteGraphType;
    std::unique_ptr<Core::Collections::EditorRecents<NodeMenuEntry>> Recents;

    virtual std::string RecentsPrefsKey() const { return std::string(RECENTS_PREFIX) + vignetteGraphType.FullName(); }
    /// The node-menu attributes on a story node kind (inherited ones included); none for other types.
    virtual std::vector<const VignetteData::NodeMenuAttribute*>
    GetAttributesForType(const Engine::TypeInfo& type) const;
    /// The first entry of the whole tree with that name.
    std::optional<NodeMenuEntry> GetEntryFromName(const std::string& name) const;
};

} // namespace Tarn::Plotweaver::PlotweaverCore
