/*
 * Opens ThreadSanitizer's ignore region for the calling thread on construction and closes it on
 * destruction; in builds without ThreadSanitizer, both do nothing.
 */
#include "platform/foundation/QtHandOver.h"

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace foundation {

UnseenByThreadSanitizer::UnseenByThreadSanitizer()
{
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_begin();
#endif
}

UnseenByThreadSanitizer::~UnseenByThreadSanitizer()
{
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_end();
#endif
}

} // namespace foundation
