#pragma once
// Interfaces of the asset index's helpers.
//   IOnIndexChanged  told by the authoring tool which index categories changed;
//   IHasToken        an object that names itself by a token.

#include "platform/core/TypeInfo.h"

#include <cstdint>
#include <set>
#include <string>

namespace Tarn::AssetManagement
{

class IOnIndexChanged
{
    TARN_INTERFACE(IOnIndexChanged, "Tarn.AssetManagement.IOnIndexChanged")

public:
    virtual ~IOnIndexChanged() = default;
    /// Called by the authoring tool, never by the running application.
    virtual void OnIndexChanged(const std::set<std::int32_t>& changedCategories) = 0;
};

class IHasToken
{
    TARN_INTERFACE(IHasToken, "Tarn.AssetManagement.IHasToken")

public:
    virtual ~IHasToken() = default;
    virtual std::string Token() const = 0;
};

} // namespace Tarn::AssetManagement
