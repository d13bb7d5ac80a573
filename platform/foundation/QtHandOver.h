#pragma once

// Qt hands objects between threads under its own locks, which ThreadSanitizer cannot see in a
// Qt not built with it. A hand-over made inside this scope is made out of its sight, so the
// object's making on one thread and its end on the other do not pass for a race. Only for
// the Qt call itself: what the handed-over work reaches must be ours, guarded by our own locks.
namespace foundation {

class UnseenByThreadSanitizer {
public:
    UnseenByThreadSanitizer();
    ~UnseenByThreadSanitizer();
    UnseenByThreadSanitizer(const UnseenByThreadSanitizer&) = delete;
    UnseenByThreadSanitizer& operator=(const UnseenByThreadSanitizer&) = delete;
};

} // namespace foundation
