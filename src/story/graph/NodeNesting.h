#pragma once
// NodeNesting: how deeply look-ahead nests on the frame thread. Looking ahead asks each node's child
// in turn, one call inside the other, so look-ahead counts its nesting here and stops at Limit: far
// below what the stack holds (also under AddressSanitizer), far above any authored path a look-ahead
// follows. (Transitions do not nest: see TransitionQueue.)

#include <string_view>

namespace Tarn::Plotweaver::Runtime
{

class NodeNesting
{
public:
    static constexpr int Limit = 256;
    static int Depth() noexcept { return depth_; }
    static bool AtLimit() noexcept { return depth_ >= Limit; }

    /// One level deeper while alive.
    class Scope
    {
    public:
        Scope() noexcept { ++depth_; }
        ~Scope() { --depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    static inline int depth_ = 0;
};

} // namespace Tarn::Plotweaver::Runtime
