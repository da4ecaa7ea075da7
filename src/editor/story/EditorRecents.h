#pragma once
// EditorRecents<T>: the few items used last, most recent first, kept in the stored settings under
// one key as their names joined with ";". Names that no longer give an item are dropped on loading.

#include "platform/serialization/StoredSettings.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tarn::Core::Collections
{

template <class T> class EditorRecents
{
public:
    using ToKey = std::function<std::string(const T&)>;
    /// Nothing for a name that names no item (or cannot be read).
    using FromKey = std::function<std::optional<T>(const std::string&)>;

    EditorRecents(int max, std::string prefsKey, ToKey toStringKey, FromKey fromStringKey)
        : _max(max), _prefsKey(std::move(prefsKey)), _toStringKey(std::move(toStringKey)),
          _fromStringKey(std::move(fromStringKey))
    {
        const std::string stored = Engine::StoredSettings::GetString(_prefsKey);
        if (stored.empty())
            return;
        for (std::size_t start = 0; start <= stored.size();)
        {
            const std::size_t end = std::min(stored.find(';', start), stored.size());
            if (std::optional<T> item = _fromStringKey(stored.substr(start, end - start)))
                _recentValues.push_back(std::move(*item));
            start = end + 1;
        }
        if (static_cast<int>(_recentValues.size()) > _max)
            _recentValues.resize(static_cast<std::size_t>(std::max(0, _max)));
    }

    int Count() const { return static_cast<int>(_recentValues.size()); }
    int Max() const { return _max; }
    const std::string& PrefsKey() const { return _prefsKey; }
    const T& operator[](int index) const { return _recentValues[static_cast<std::size_t>(index)]; }
    auto begin() const { return _recentValues.begin(); }
    auto end() const { return _recentValues.end(); }

    /// Moves `recent` to the front (dropping the oldest item when the list is full) and stores the list.
    void SetRecentlyUsed(const T& recent)
    {
        if (const auto found = std::find(_recentValues.begin(), _recentValues.end(), recent);
            found != _recentValues.end())
            _recentValues.erase(found);
        else if (static_cast<int>(_recentValues.size()) >= _max && _max > 0)
            _recentValues.erase(_recentValues.begin() + (_max - 1));
        _recentValues.insert(_recentValues.begin(), recent);
        std::string joined;
        for (std::size_t i = 0; i < _recentValues.size(); ++i)
            joined += (i == 0 ? "" : ";") + _toStringKey(_recentValues[i]);
        Engine::StoredSettings::SetString(_prefsKey, joined);
    }

private:
    int _max;
    std::string _prefsKey;
    ToKey _toStringKey;
    FromKey _fromStringKey;
    std::vector<T> _recentValues;
};

} // namespace Tarn::Core::Collections
