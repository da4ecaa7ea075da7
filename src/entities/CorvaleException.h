#pragma once
// CorvaleException: the application's error family. It is built from a composite format string and
// its arguments (Engine::Format); the message is the formatted text. Without arguments the text is
// taken verbatim.

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

#include <string>
#include <string_view>

namespace Tarn::Corvale
{

class CorvaleException : public Engine::PlatformException
{
public:
    explicit CorvaleException(std::string message) : Engine::PlatformException(std::move(message)) {}

    template <class First, class... Rest>
    CorvaleException(std::string_view format, const First& first, const Rest&... rest)
        : Engine::PlatformException(Engine::Format(format, first, rest...))
    {
    }
};

} // namespace Tarn::Corvale
