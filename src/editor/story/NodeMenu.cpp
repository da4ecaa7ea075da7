/*
 * Builds the tree of node kinds offered for one graph type and answers the queries the selection
 * window makes on it. The constructor filters the registered types, splits each menu path into
 * submenus and files an entry under the last one. The recently used list is built on top and finds
 * its entries in the tree by name.
 */
#include "editor/story/NodeMenu.h"

#include "story/graph/VignetteNode.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_set>

namespace Tarn::Plotweaver::PlotweaverCore
{

using VignetteData::NodeMenuAttribute;

std::vector<std::string> NodeMenu::SubMenu::GetMenusForToolbar() const
{
    // "*" takes the first place, so submenu i is found under tab i + 1.
    std::vector<std::string> captions{"*"};
    for (const auto& menu : subMenus)
        captions.push_back(menu->name);
    return captions;
}

std::vector<NodeMenu::NodeMenuEntry> NodeMenu::SubMenu::GetDistinctEntries() const
{
    std::vector<NodeMenuEntry> distinct;
    std::unordered_set<std::string> names;
    const auto take = [&](const NodeMenuEntry& entry)
    {
        // The first entry with a name wins. Own entries are taken before those of the submenus, so
        // they take precedence.
        if (names.insert(entry.nodeName).second)
            distinct.push_back(entry);
    };
    for (const NodeMenuEntry& entry : entries)
        take(entry);
    for (const auto& menu : subMenus)
        for (const NodeMenuEntry& entry : menu->GetDistinctEntries())
            take(entry);
    // Priorities Wait 10, Jump 0 and Ask 10 give Ask, Wait, Jump.
    std::stable_sort(distinct.begin(), distinct.end(),
                     [](const NodeMenuEntry& a, const NodeMenuEntry& b)
                     { return a.priority != b.priority ? a.priority > b.priority : a.nodeName < b.nodeName; });
    return distinct;
}

std::vector<NodeMenu::NodeMenuEntry> NodeMenu::SubMenu::GetAllEntries() const
{
    std::vector<NodeMenuEntry> all = entries;
    for (const auto& menu : subMenus)
    {
        std::vector<NodeMenuEntry> more = menu->GetAllEntries();
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

NodeMenu::SubMenu& NodeMenu::SubMenu::Child(const std::string& childName)
{
    for (const auto& menu : subMenus)
        if (menu->name == childName)
            return *menu;
    // Submenus are held by pointer, so the returned reference stays valid when more are added
    // beside it.
    return *subMenus.emplace_back(std::make_unique<SubMenu>(childName));
}

std::vector<const NodeMenuAttribute*> NodeMenu::GetAttributesForType(const Engine::TypeInfo& type) const
{
    std::vector<const NodeMenuAttribute*> found;
    if (!type.IsSubclassOf(VignetteData::VignetteNode::StaticType()))
        return found;
    // The exact type is compared, so attributes of a class derived from NodeMenuAttribute are left
    // out.
    for (const NodeMenuAttribute* attribute : type.GetAttributesOf<NodeMenuAttribute>(true))
        if (typeid(*attribute) == typeid(NodeMenuAttribute))
            found.push_back(attribute);
    return found;
}

NodeMenu::NodeMenu(const Engine::TypeInfo& vignetteGraphType_, bool inheritNodes)
    : vignetteGraphType(vignetteGraphType_)
{
    // Registration order: a base kind comes before the kinds derived from it, so an obsolete kind
    // that inherits a menu entry never shadows the kind that declares it.
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::Instance().AllTypes())
    {
        if (type->IsAbstract() || !type->CanCreate())
            continue;
        for (const NodeMenuAttribute* attribute : GetAttributesForType(*type))
        {
            const Engine::TypeInfo* declared = attribute->VignetteGraphType;
            // An attribute without a graph type offers nothing. Without inheritNodes the declared
            // type must be this very graph type.
            const bool accepted = declared != nullptr && (inheritNodes ? declared->IsAssignableFrom(vignetteGraphType)
                                                                       : declared == &vignetteGraphType);
            if (!accepted)
                continue;
            SubMenu* menu = &Root;
            const std::string& path = attribute->MenuPath;
            std::size_t start = 0;
            // "Flow/Logic/Jump" goes through "Flow" and "Logic", moving start to 5 and then 11;
            // the rest, "Jump", becomes the entry's name. A path without a slash lands in Root.
            for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start))
            {
                menu = &menu->Child(path.substr(start, slash - start));
                start = slash + 1;
            }
            menu->entries.push_back({attribute->Priority, path.substr(start), type});
        }
    }
    Recents = std::make_unique<Core::Collections::EditorRecents<NodeMenuEntry>>(
        MAX_RECENTS, RecentsPrefsKey(), [](const NodeMenuEntry& entry) { return entry.nodeName; },
        [this](const std::string& name) { return GetEntryFromName(name); });
}

std::optional<NodeMenu::NodeMenuEntry> NodeMenu::GetEntryFromName(const std::string& name) const
{
    // Names may occur more than once in the tree; entries of a submenu itself come before those
    // nested in it.
    for (const NodeMenuEntry& entry : Root.GetAllEntries())
        if (entry.nodeName == name)
            return entry;
    return std::nullopt;
}

} // namespace Tarn::Plotweaver::PlotweaverCore
