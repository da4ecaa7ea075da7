/*
 * Fills GUID fields through the installed callback; without one, the stored text stays.
 */
#include "assets/EditorBridge.h"

namespace Tarn::AssetManagement
{

std::string EditorBridge::SetToAssetGuid(std::string& field, const Engine::Object* asset)
{
    if (GetAssetGuid)
        field = GetAssetGuid(asset);
    return field;
}

} // namespace Tarn::AssetManagement
