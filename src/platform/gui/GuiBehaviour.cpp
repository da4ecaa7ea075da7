/*
 * Keeps OnGui registered as a GUI handler from enable to disable.
 */
#include "platform/gui/GuiBehaviour.h"

#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(GuiBehaviour) {}

void GuiBehaviour::OnEnable()
{
    handler_ = GuiSystem::Of(World::Current()).AddHandler(this, [this] { OnGui(); });
}

void GuiBehaviour::OnDisable()
{
    if (handler_ != 0)
        GuiSystem::Of(World::Current()).RemoveHandler(handler_);
    // Zero marks no registration, so a repeated disable removes nothing.
    handler_ = 0;
}

} // namespace Engine
