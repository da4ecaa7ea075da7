#pragma once
// The story graph's error family. VignetteDataException: authored graph data contradicts a node
// kind's rules. VignetteRuntimeException: a failure while a graph plays.

#include "platform/core/Exceptions.h"

#include <string>

namespace Tarn::Plotweaver::Runtime
{

class VignetteException : public Engine::PlatformException
{
public:
    explicit VignetteException(std::string message) : PlatformException(std::move(message)) {}
};

class VignetteDataException : public VignetteException
{
public:
    explicit VignetteDataException(std::string message) : VignetteException(std::move(message)) {}
};

class VignetteRuntimeException : public VignetteException
{
public:
    explicit VignetteRuntimeException(std::string message) : VignetteException(std::move(message)) {}
};

} // namespace Tarn::Plotweaver::Runtime
