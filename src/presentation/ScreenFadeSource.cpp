/*
 * On destruction, a source tells its listening controller to forget it while its events still
 * exist.
 */
#include "presentation/ScreenFadeSource.h"

#include "presentation/ScreenFadeController.h"

namespace Tarn::Corvale::GFX
{

ScreenFadeSource::~ScreenFadeSource()
{
    if (ScreenFadeController* controller = listener_.GetIfPresent())
        controller->ForgetSource(*this);
}

} // namespace Tarn::Corvale::GFX
