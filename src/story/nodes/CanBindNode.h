#pragma once
// CanBindNode (menu "Can Bind"): takes the True branch when its binder can be resolved (the entity,
// and the tag when one is set, has a registered scene object), the False branch otherwise. Testing
// never raises: an entity that no scene object plays is simply false.

#include "entities/Binder.h"
#include "story/nodes/BranchBoolNode.h"

namespace Tarn::Corvale::Vignette::Data
{

class CanBindNode : public BranchBoolNode
{
    TARN_OBJECT(CanBindNode, BranchBoolNode, "Tarn.Corvale.Vignette.Data.CanBindNode")

public:
    using Binder = Corvale::Data::Entities::Binder;

    /// "{binder}".
    std::string ToViewString() const;

    const Binder& GetBinder() const noexcept { return _binder; }
    void SetBinder(Binder binder) { _binder = std::move(binder); }

protected:
    void SetOutput() override;
    bool Eval() override;

private:
    Binder _binder;
};

} // namespace Tarn::Corvale::Vignette::Data
