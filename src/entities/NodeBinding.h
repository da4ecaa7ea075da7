#pragma once
// BindOrSkip: the one way story nodes resolve their binders. A broken reference must never stall
// the story, so a node that cannot bind reports it and moves on instead of staying current:
//
//   void SetActiveNode::Enter(const std::any& input)
//   {
//       VignetteNode::Enter(input);
//       Engine::SceneObject* target = nullptr;
//       if (!Entities::BindOrSkip(*this, [&] { target = &_binder.Target(); }))
//           return;                      // already left through Skip()
//       target->SetActive(_active);
//       Skip();
//   }
//
// Keep only the binding inside `bind`: a transition made inside it would nest the next node's Enter
// in the guard, and that node's failure would then be reported against this one.

#include "entities/CorvaleException.h"
#include "story/graph/VignetteNode.h"

#include <utility>

namespace Tarn::Corvale::Data::Entities
{

/// Logs `error` as an error through the story node logger with `node` as context, then leaves the
/// node through Skip().
void ReportBindFailure(Plotweaver::VignetteData::VignetteNode& node, const CorvaleException& error);

/// Runs `bind`. When it raises CorvaleException: ReportBindFailure and false. Other errors pass.
template <class Bind> bool BindOrSkip(Plotweaver::VignetteData::VignetteNode& node, Bind&& bind)
{
    try
    {
        std::forward<Bind>(bind)();
        return true;
    }
    catch (const CorvaleException& error)
    {
        ReportBindFailure(node, error);
        return false;
    }
}

} // namespace Tarn::Corvale::Data::Entities
