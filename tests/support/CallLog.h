#pragma once
// Records lifecycle steps, hook calls and other events in the order they happen, so a test can
// compare the whole sequence at once.

#include <string>
#include <vector>

namespace Testing
{

class CallLog
{
public:
    void Add(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& Entries() const noexcept { return entries_; }
    // The entries recorded since the last Take(), which clears them.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(entries_);
        return taken;
    }
    void Clear() { entries_.clear(); }
    bool Contains(const std::string& entry) const;
    int Count(const std::string& entry) const;

private:
    std::vector<std::string> entries_;
};

} // namespace Testing
