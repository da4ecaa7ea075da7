#include "entities/NodeBinding.h"

#include "core/NotifyManager.h"

namespace Tarn::Corvale::Data::Entities
{

void ReportBindFailure(Plotweaver::VignetteData::VignetteNode& node, const CorvaleException& error)
{
    // Every node kind shares the node base's logger; it is fetched by that name so that node kinds
    // need no access to the base's own accessor.
    static const Core::Notify log = Core::NotifyManager::GetInstance<Plotweaver::VignetteData::VignetteNode>();
    log.Error(&node, error.Message());
    node.Skip();
}

} // namespace Tarn::Corvale::Data::Entities
