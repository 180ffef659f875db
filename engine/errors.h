#pragma once
// The program's failures. Each carries the exact text the user is shown; only the
// entry function and the application's event dispatch catch them.

#include <stdexcept>
#include <string>

namespace testron {

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A file could not be opened for reading: "Cannot open file <name>".
class EFOpenError : public Exception {
  public:
    using Exception::Exception;
};

// A file was opened but could not be read: "Failed to Load Stream".
class EOutOfResources : public Exception {
  public:
    using Exception::Exception;
};

// The one failure of a file that was opened but cannot be read whole, or is too large to
// hold in memory.
inline EOutOfResources LoadStreamFailure() {
    return EOutOfResources("Failed to Load Stream");
}

// The silent exception: it ends an event handler and is never shown.
class EAbort : public Exception {
  public:
    using Exception::Exception;
};

}  // namespace testron
