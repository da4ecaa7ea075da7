#pragma once
// Helpers kept per story-graph type, for hosts that copy nodes between graphs and move between
// them: UtilityManager<T> holds one T for VignetteGraph and for each registered graph type derived
// from it (ClipboardManager, HistoryManager, BreadcrumbManager); History keeps the last graphs opened
// in a RecentsList ring buffer; Breadcrumbs is the trail of graphs entered.

#include "editor/story/PlotweaverDataController.h"
#include "platform/core/Exceptions.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Tarn::Core::Collections
{

/// The last MaxLength items added, oldest first; the oldest is overwritten once it is full.
template <class T> class RecentsList
{
public:
    explicit RecentsList(int maxLength) : MaxLength(maxLength)
    {
        if (maxLength <= 0)
            throw Engine::ArgumentException("Max length must be greater than 0", "maxLength");
        _list.resize(static_cast<std::size_t>(maxLength));
    }

    const int MaxLength;

    void Add(const T& item)
    {
        if (_usedHistory < MaxLength)
            ++_usedHistory;
        const int slot = _nextIndex;
        _list[static_cast<std::size_t>(slot)] = item;
        _end = slot;
        _nextIndex = (slot + 1) % MaxLength;
        if (_usedHistory == MaxLength)
            _start = (slot + 1) % _usedHistory;
    }
    const T& Get(int i) const { return _list[static_cast<std::size_t>((i + _start) % MaxLength)]; }
    void Set(int i, const T& value) { _list[static_cast<std::size_t>((i + _start) % MaxLength)] = value; }
    const T& operator[](int i) const { return Get(i); }
    const T& Oldest() const { return Get(0); }
    const T& Newest() const { return Get(_usedHistory - 1); }
    int Length() const { return _usedHistory; }
    bool IsEmpty() const { return _usedHistory == 0; }
    void Clear()
    {
        _usedHistory = _nextIndex = _start = _end = 0;
        _list.assign(static_cast<std::size_t>(MaxLength), T());
    }
    bool Contains(const T& item) const
    {
        for (int i = 0; i < _usedHistory; ++i)
            if (_list[static_cast<std::size_t>(i)] == item)
                return true;
        return false;
    }

private:
    std::vector<T> _list;
    int _usedHistory = 0;
    int _nextIndex = 0;
    int _start = 0;
    int _end = 0;
};

} // namespace Tarn::Core::Collections

namespace Tarn::Plotweaver::PlotweaverCore
{

using GraphRef = VignetteData::VignetteGraph*;

template <class T> class UtilityManager
{
public:
    explicit UtilityManager(const std::function<std::unique_ptr<T>()>& make);
    virtual ~UtilityManager() = default;

    /// Throws ArgumentException for a type that is no story-graph type.
    T* GetInstance(const Engine::TypeInfo& graphType) const
    {
        if (!VignetteData::VignetteGraph::StaticType().IsAssignableFrom(graphType))
            throw Engine::ArgumentException("Provided type does not derive from VignetteGraph");
        const auto found = _data.find(&graphType);
        return found != _data.end() ? found->second.get() : nullptr;
    }
    static bool IsValidType(const Engine::TypeInfo& baseType, const Engine::TypeInfo& toCheck)
    {
        return baseType.IsAssignableFrom(toCheck);
    }

private:
    std::unordered_map<const Engine::TypeInfo*, std::unique_ptr<T>> _data;
};

template <class T> UtilityManager<T>::UtilityManager(const std::function<std::unique_ptr<T>()>& make)
{
    const Engine::TypeInfo& root = VignetteData::VignetteGraph::StaticType();
    _data[&root] = make();
    for (const Engine::TypeInfo* derived : Engine::TypeRegistry::Instance().DerivedTypes(root))
        _data[derived] = make();
}

class ClipboardManager : public UtilityManager<IVignetteClipboard>
{
public:
    using UtilityManager::UtilityManager;
    IVignetteClipboard* GetClipboard(const Engine::TypeInfo& graphType) const { return GetInstance(graphType); }
};

class History
{
public:
    static constexpr int DEFAULT_MAX_HISTORY = 5;
    explicit History(int max = DEFAULT_MAX_HISTORY) : _history(max) {}

    /// Newest first.
    std::vector<GraphRef> GetAll() const;
    /// 0 is the oldest.
    GraphRef operator[](int index) const { return _history[index]; }
    int Length() const { return _history.Length(); }
    void Add(GraphRef graph) { _history.Add(graph); }
    bool Contains(GraphRef graph) const { return _history.Contains(graph); }

private:
    Core::Collections::RecentsList<GraphRef> _history;
};

class Breadcrumbs
{
public:
    /// Top of the stack first.
    std::vector<GraphRef> Tracked() const { return {_stack.rbegin(), _stack.rend()}; }
    GraphRef Top() const { return _stack.empty() ? nullptr : _stack.back(); }
    bool AtRoot() const { return _stack.empty(); }
    void Clear() { _stack.clear(); }
    /// Pushed unless it is already on top.
    void Push(GraphRef graph);
    GraphRef Pop();
    /// Pops `count` graphs; all of them when count is at least the stack's size.
    void Unwind(int count);

private:
    std::vector<GraphRef> _stack;
};

class HistoryManager : public UtilityManager<History>
{
public:
    HistoryManager() : UtilityManager([] { return std::make_unique<History>(); }) {}
};

class BreadcrumbManager : public UtilityManager<Breadcrumbs>
{
public:
    BreadcrumbManager() : UtilityManager([] { return std::make_unique<Breadcrumbs>(); }) {}
};

} // namespace Tarn::Plotweaver::PlotweaverCore
