#pragma once
// How an operation that a caller handles ended: done, or failed with the errno that says
// what went wrong and the text a user is shown for it. Records are kept somewhere else
// when a place fails, so a failure here is data, never an exception.

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace testron {

struct Failure {
    int code = 0;      // errno
    std::string text;  // for the user: the system's words ("No space left on device")

    // The system's own text for `code`.
    static Failure FromErrno(int code) { return {code, std::strerror(code)}; }
    bool IsNoSuchFile() const { return code == ENOENT; }
};

// Done, or the failure that stopped it.
class Status {
  public:
    Status() = default;                                        // done
    Status(Failure failure) : failure_(std::move(failure)) {}  // NOLINT: a failure is a status

    bool Ok() const { return !failure_; }
    // Only when not Ok.
    const Failure& Why() const { return *failure_; }
    // The failure's text; empty when done.
    std::string Text() const { return failure_ ? failure_->text : std::string(); }

  private:
    std::optional<Failure> failure_;
};

// A value, or the failure that kept it from being had.
template <typename T>
class Result {
  public:
    Result(T value) : value_(std::move(value)) {}             // NOLINT: a value is a result
    Result(Failure failure) : status_(std::move(failure)) {}  // NOLINT: so is a failure

    bool Ok() const { return value_.has_value(); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    // Done when Ok; the failure otherwise.
    const Status& State() const { return status_; }

  private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace testron
