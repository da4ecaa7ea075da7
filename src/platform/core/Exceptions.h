/*
 * Defines the error types thrown by the engine code, all of which can be caught as
 * PlatformException or std::exception. Constructors take their strings by value and move them down
 * to the base, which owns the text behind what(). The argument errors are written by hand because
 * they add fields, and the others come from one macro that is undefined again after its last use.
 * A handler for a base type also receives the types derived from it, so handlers for derived types
 * must come first.
 */
#pragma once
// The platform's error family. Every error carries a fixed message; argument errors also name the
// parameter. Inner errors are kept as exception_ptr so a wrapper can be unwrapped by its catcher.

#include <exception>
#include <string>

namespace Engine
{

class PlatformException : public std::exception
{
public:
    // A null `inner` means there is no underlying error. A catcher must test InnerException()
    // before passing it to std::rethrow_exception, which requires a non-null pointer.
    explicit PlatformException(std::string message, std::exception_ptr inner = nullptr)
        : message_(std::move(message)), inner_(std::move(inner))
    {
    }

    // The pointer refers to message_, so it is valid only while this exception object lives.
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    const std::exception_ptr& InnerException() const noexcept { return inner_; }

private:
    std::string message_;
    std::exception_ptr inner_;
};

class ArgumentException : public PlatformException
{
public:
    // The parameter name is not merged into the message: what() returns the message alone, and a
    // handler that wants the name must read ParamName().
    explicit ArgumentException(std::string message, std::string paramName = {}, std::exception_ptr inner = nullptr)
        : PlatformException(std::move(message), std::move(inner)), paramName_(std::move(paramName))
    {
    }
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullException : public ArgumentException
{
public:
    // The name comes first here, unlike in ArgumentException. ArgumentNullException("listener")
    // has the name "listener" and keeps the default message.
    explicit ArgumentNullException(std::string paramName, std::string message = "Value cannot be null.")
        : ArgumentException(std::move(message), std::move(paramName))
    {
    }
};

class ArgumentOutOfRangeException : public ArgumentException
{
public:
    explicit ArgumentOutOfRangeException(
        std::string paramName, std::string actualValue = {},
        std::string message = "Specified argument was out of the range of valid values.")
        : ArgumentException(std::move(message), std::move(paramName)), actualValue_(std::move(actualValue))
    {
    }
    // Text supplied by the thrower; empty when none was given.
    const std::string& ActualValue() const noexcept { return actualValue_; }

private:
    std::string actualValue_;
};

// BaseName needs a constructor taking a message and an exception_ptr. ArgumentException does not
// fit, as its second parameter is a string. The expansion ends in a semicolon, so uses need none.
#define TARN_PLATFORM_EXCEPTION(Name, BaseName, defaultMessage)                                                        \
    class Name : public BaseName                                                                                       \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Name(std::string message = defaultMessage, std::exception_ptr inner = nullptr)                        \
            : BaseName(std::move(message), std::move(inner))                                                           \
        {                                                                                                              \
        }                                                                                                              \
    };

// Must stay ahead of DestroyedObjectException, which derives from it.
TARN_PLATFORM_EXCEPTION(NullReferenceException, PlatformException,
                        "Object reference not set to an instance of an object.")
// Raised by engine-backed members (transform, component lookups) of an object that was destroyed.
TARN_PLATFORM_EXCEPTION(DestroyedObjectException, NullReferenceException,
                        "The object has been destroyed but you are still trying to access it.")
TARN_PLATFORM_EXCEPTION(IndexOutOfRangeException, PlatformException, "Index was outside the bounds of the array.")
TARN_PLATFORM_EXCEPTION(FormatException, PlatformException, "Input string was not in a correct format.")
TARN_PLATFORM_EXCEPTION(InvalidCastException, PlatformException, "Specified cast is not valid.")
TARN_PLATFORM_EXCEPTION(InvalidOperationException, PlatformException,
                        "Operation is not valid due to the current state of the object.")
TARN_PLATFORM_EXCEPTION(NotImplementedException, PlatformException, "The method or operation is not implemented.")
#undef TARN_PLATFORM_EXCEPTION

// Integer division helpers raise this instead of dividing by zero; it is an argument error.
class DivideByZeroException : public ArgumentException
{
public:
    explicit DivideByZeroException(std::string paramName = "divisor")
        : ArgumentException("Attempted to divide by zero.", std::move(paramName))
    {
    }
};

} // namespace Engine
