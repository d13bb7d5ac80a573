/*
 * Sets or unsets an environment variable while one object lives, then restores the earlier value,
 * or unsets it when there was none.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

/// Sets (or with nullopt unsets) an environment variable for a scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Kept as the given pointer, so the name must outlive the object.
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace testing_support
