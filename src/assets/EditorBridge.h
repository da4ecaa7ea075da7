#pragma once
// EditorBridge: how the authoring tool supplies asset GUIDs to code that stores them. The running
// application leaves GetAssetGuid unset.

#include "platform/core/Object.h"

#include <functional>
#include <string>

namespace Tarn::AssetManagement
{

class EditorBridge
{
public:
    EditorBridge() = delete;

    /// The GUID text of an asset; installed by the authoring tool.
    static inline std::function<std::string(const Engine::Object* asset)> GetAssetGuid;

    /// With GetAssetGuid installed, stores the asset's GUID text in `field` and returns it; otherwise
    /// returns `field` unchanged.
    static std::string SetToAssetGuid(std::string& field, const Engine::Object* asset);
};

} // namespace Tarn::AssetManagement
