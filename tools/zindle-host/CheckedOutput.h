#pragma once

#include <array>
#include <streambuf>

namespace zindlehost {

/// A buffered stream of bytes onto a file descriptor (standard output) that keeps the reason
/// its first failed write failed: a command's results go there, and a write the system refuses
/// (a full disk) must fail the command, saying why, instead of vanishing into a stream's bad
/// bit. Once a write has failed, the rest is dropped. Flushed when full, on sync (a stream's
/// flush) and when it goes. Main thread.
class CheckedOutput final : public std::streambuf {
public:
    explicit CheckedOutput(int descriptor);
    ~CheckedOutput() override;

    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    /// The error number of the first write that failed; 0 while none has.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    // Writes what the buffer holds; false when it cannot.
    bool flushBuffer();

    int descriptor_;
    std::array<char, 8192> buffer_{};
    int error_ = 0;
};

} // namespace zindlehost
