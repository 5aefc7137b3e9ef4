#pragma once
// Errors of the class library. They travel as exceptions; one that escapes start-up is
// shown in the application's exception box.

#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A value that cannot be converted or assigned ("Cannot assign a TFont to a TBitmap").
class EConvertError : public Exception {
    using Exception::Exception;
};

// A checked cast to a class the object does not belong to ("Invalid class typecast"):
// a settings object asked to copy itself into an object of another class.
class EInvalidCast : public Exception {
public:
    EInvalidCast() : Exception(InvalidCastMessage()) {}
    using Exception::Exception;

private:
    static const char* InvalidCastMessage() { return "Invalid class typecast"; }
};

// The object as a T; EInvalidCast when it is one of another class (null stays null).
template <typename T, typename U> T* CheckedCast(U* object) {
    if (object == nullptr)
        return nullptr;
    T* result = dynamic_cast<T*>(object);
    if (result == nullptr)
        throw EInvalidCast();
    return result;
}

// A file that cannot be opened ("Cannot open file %s").
class EFOpenError : public Exception {
    using Exception::Exception;
};

class EOutOfMemory : public Exception {
    using Exception::Exception;
};

// An operation that the object's state does not allow.
class EInvalidOperation : public Exception {
    using Exception::Exception;
};

// A picture that cannot be made or read.
class EInvalidGraphic : public Exception {
    using Exception::Exception;
};

// A resource the executable does not hold ("Resource %s not found").
class EResNotFound : public Exception {
    using Exception::Exception;
};

// A system call that failed. The message names the system's error code (and its text where
// the platform has one); the window side makes these with LastOSError.
class EOSError : public Exception {
public:
    EOSError(const std::string& message, unsigned long errorCode)
        : Exception(message), m_errorCode(errorCode) {}
    unsigned long GetErrorCode() const { return m_errorCode; }

private:
    unsigned long m_errorCode;
};

// The class library's messages, formatted.
std::string AssignErrorMessage(const char* sourceClass, const char* targetClass);
std::string FileOpenErrorMessage(const std::string& path);

} // namespace vcl
