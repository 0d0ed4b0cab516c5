// Result and Status: how file and JSON operations report failure without throwing.
//
// A failed operation carries a non-empty message meant for the log ("cannot open ...: No such
// file or directory"); a successful one carries an empty message. Nothing in engine/io throws
// to its caller: test the result, and log the message in the caller's own words.
#pragma once

#include <string>
#include <utility>

namespace engine {

class Status {
  public:
    Status() = default;
    static Status failure(std::string message) {
        Status s;
        s.error = message.empty() ? std::string("unknown failure") : std::move(message);
        return s;
    }
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }

    // Empty on success.
    std::string error;
};

// A value, or the reason there is none. `value` holds its default on failure.
template <class T>
class Result {
  public:
    Result() = default;
    Result(T v) : value(std::move(v)) {}
    static Result failure(std::string message) {
        Result r;
        r.error = message.empty() ? std::string("unknown failure") : std::move(message);
        return r;
    }
    static Result failure(const Status& status) { return failure(status.error); }
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }

    T value{};
    // Empty on success.
    std::string error;
};

}  // namespace engine
