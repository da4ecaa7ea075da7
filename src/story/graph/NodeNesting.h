#pragma once
// NodeNesting: how deeply node calls nest inside one another on the frame thread. A node that moves
// on inside Enter starts the next transition before its own returns, so a run of such nodes nests one
// call per node, and a loop of them would nest without end. Players and look-ahead count their
// nesting here and stop at Limit: far below what the stack holds (also under AddressSanitizer), far
// above any authored run of nodes that move on at once.

#include <string_view>

namespace Tarn::Plotweaver::Runtime
{

class NodeNesting
{
public:
    static constexpr int Limit = 256;
    /// What a player logs when it refuses to enter a node at the limit: {0} the graph's name, {1} the
    /// node, {2} the limit. The player then ends its graph.
    static constexpr std::string_view LimitMessage =
        "Graph {0} stopped before entering {1}: more than {2} nodes moved on inside one another without "
        "waiting (a loop of nodes that never wait?)";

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
