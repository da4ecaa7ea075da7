#pragma once
// DataBundle: a data asset that carries a list of assets with a parallel list of string tokens
// (_tokens[i] names _objects[i]) and hands them out by type and by token. "Of type T" includes
// subclasses of T. The per-type and per-token caches fill on the first request and are never
// invalidated, so they may hold assets that were unloaded since: test the handles for presence.

#include "assets/IndexInterfaces.h"
#include "core/Notify.h"
#include "core/NotifyManager.h"
#include "platform/core/EventHook.h"
#include "platform/core/TypeInfo.h"

#include <algorithm>
#include <any>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tarn::AssetManagement
{

/// Token-keyed assets of one type, iterated in the order of the bundle's lists.
template <class T> class TokenMap
{
public:
    using Entry = std::pair<std::string, Engine::Ref<T>>;

    /// The asset under `token`, or an unset handle.
    Engine::Ref<T> Find(std::string_view token) const
    {
        const auto found = positions_.find(token);
        return found == positions_.end() ? Engine::Ref<T>() : entries_[found->second].second;
    }
    bool Contains(std::string_view token) const { return positions_.find(token) != positions_.end(); }
    std::size_t Size() const noexcept { return entries_.size(); }
    auto begin() const noexcept { return entries_.begin(); }
    auto end() const noexcept { return entries_.end(); }

private:
    friend class DataBundle;

    // Replaces the asset of a token already present (keeping its place); false then.
    bool Set(const std::string& token, Engine::Ref<T> asset)
    {
        const auto [found, added] = positions_.emplace(token, entries_.size());
        if (added)
            entries_.emplace_back(token, std::move(asset));
        else
            entries_[found->second].second = std::move(asset);
        return added;
    }

    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> positions_;
};

class DataBundle : public Engine::Object, public IOnIndexChanged
{
    TARN_OBJECT(DataBundle, Engine::Object, "Tarn.AssetManagement.DataBundle")

public:
    static inline const Core::Notify Log = Core::NotifyManager::GetInstance(TypeFullName);

    /// The authoring tool's asset menu entry and default file name for new bundles.
    static constexpr std::string_view MenuName = "Asset Management/Data Bundle";
    static constexpr std::string_view DefaultFileName = "NewDataBundle.asset";

    /// Called once, then cleared, when the bundle has been loaded.
    Engine::Event<> OnDeserializationFinished;

    /// The index categories of the assets the bundle collects (for the authoring tool).
    const std::vector<std::int32_t>& Categories() const noexcept { return _categories; }
    const std::vector<Engine::Ref<Engine::Object>>& Objects() const noexcept { return _objects; }
    const std::vector<std::string>& Tokens() const noexcept { return _tokens; }
    /// Replaces the lists; for tools and tests, before any request fills the caches.
    void SetContents(std::vector<Engine::Ref<Engine::Object>> objects, std::vector<std::string> tokens);

    /// The bundle's assets of type T in list order; the same list on every call.
    template <class T> const std::vector<Engine::Ref<T>>& Get() const
    {
        auto [slot, added] = castCache_.try_emplace(std::type_index(typeid(T)));
        if (added)
        {
            std::vector<Engine::Ref<T>> matches;
            for (const Engine::Ref<Engine::Object>& object : _objects)
                if (Engine::Ref<T> match = object.template As<T>(); match.IsSet())
                    matches.push_back(std::move(match));
            slot->second = std::move(matches);
        }
        return *std::any_cast<std::vector<Engine::Ref<T>>>(&slot->second);
    }

    /// Token to asset for the bundle's assets of type T; the same map on every call. Tokens must be
    /// unique among them: a repeated token is warned about and keeps the later asset, as
    /// GetWithToken does.
    template <class T> const TokenMap<T>& GetDictionary() const
    {
        auto [slot, added] = dictionaryCache_.try_emplace(std::type_index(typeid(T)));
        if (added)
        {
            TokenMap<T> map;
            const std::size_t count = PairedCount();
            for (std::size_t i = 0; i < count; ++i)
                if (Engine::Ref<T> match = _objects[i].template As<T>(); match.IsSet())
                    if (!map.Set(_tokens[i], std::move(match)))
                        WarnRepeatedToken(_tokens[i]);
            slot->second = std::move(map);
        }
        return *std::any_cast<TokenMap<T>>(&slot->second);
    }

    /// The asset under `token` when it is a T; an unset handle otherwise. When a token repeats, the
    /// later asset is the one under it.
    template <class T> Engine::Ref<T> GetWithToken(std::string_view token) const
    {
        const auto& keyed = KeyedObjects();
        const auto found = keyed.find(token);
        return found == keyed.end() ? Engine::Ref<T>() : found->second.template As<T>();
    }

    /// Does nothing; bundles that follow index categories override it.
    void OnIndexChanged(const std::set<std::int32_t>& changedCategories) override;

    void OnAfterLoad() override;

protected:
    /// Which assets the authoring tool may add to the bundle: all of them.
    virtual bool ObjectFilter(const Engine::Object& asset) const;

private:
    // Pairs beyond the shorter of the two lists have no token.
    std::size_t PairedCount() const noexcept { return std::min(_objects.size(), _tokens.size()); }
    const std::map<std::string, Engine::Ref<Engine::Object>, std::less<>>& KeyedObjects() const;
    void WarnRepeatedToken(const std::string& token) const;

    std::vector<std::int32_t> _categories;
    std::vector<Engine::Ref<Engine::Object>> _objects;
    std::vector<std::string> _tokens;

    mutable std::unordered_map<std::type_index, std::any> castCache_;
    mutable std::unordered_map<std::type_index, std::any> dictionaryCache_;
    mutable std::map<std::string, Engine::Ref<Engine::Object>, std::less<>> keyedObjects_;
    mutable bool keyedObjectsBuilt_ = false;
};

} // namespace Tarn::AssetManagement
