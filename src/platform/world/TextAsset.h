#pragma once
// TextAsset: a text file among the authored assets ("HostkitEngine.TextAsset" files give "text").

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

#include <string>

namespace Engine
{

class TextAsset : public Object
{
    TARN_OBJECT(TextAsset, Object, "HostkitEngine.TextAsset")

public:
    const std::string& Text() const noexcept { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

} // namespace Engine
