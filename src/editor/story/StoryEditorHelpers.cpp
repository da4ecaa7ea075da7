/*
 * Reads the graph history back newest first and manages the breadcrumb trail as a stack with its
 * top at the back.
 */
#include "editor/story/StoryEditorHelpers.h"

#include <algorithm>

namespace Tarn::Plotweaver::PlotweaverCore
{

std::vector<GraphRef> History::GetAll() const
{
    std::vector<GraphRef> all;
    // With A, B and C added in turn, indexes 2, 1, 0 give C, B, A.
    for (int i = _history.Length() - 1; i >= 0; --i)
        all.push_back(_history[i]);
    return all;
}

void Breadcrumbs::Push(GraphRef graph)
{
    if (Top() != graph)
        _stack.push_back(graph);
}

GraphRef Breadcrumbs::Pop()
{
    if (_stack.empty())
        return nullptr;
    GraphRef top = _stack.back();
    _stack.pop_back();
    return top;
}

void Breadcrumbs::Unwind(int count)
{
    // Also keeps the loop below from popping an empty vector; a negative count pops nothing.
    if (count >= static_cast<int>(_stack.size()))
    {
        _stack.clear();
        return;
    }
    for (int i = 0; i < count; ++i)
        _stack.pop_back();
}

} // namespace Tarn::Plotweaver::PlotweaverCore
