#pragma once
// Text: a graphic that shows a text (UTF-8), as set.

#include "platform/ui/Graphic.h"

#include <string>

namespace Engine
{

class Text : public Graphic
{
    TARN_OBJECT(Text, Graphic, "HostkitEngine.Text")

public:
    /// Persisted `text`.
    const std::string& GetText() const noexcept { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

} // namespace Engine
