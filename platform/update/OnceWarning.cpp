/*
 * Prints a warning unless its text equals the last one warned, under a lock.
 */
#include "platform/update/OnceWarning.h"

#include <QtGlobal>

namespace update {

void OnceWarning::warn(const QString& text)
{
    const std::lock_guard lock(mutex_);
    if (text == last_)
        return;
    last_ = text;
    qWarning("%s", qUtf8Printable(text));
}

} // namespace update
