#pragma once

#include <QString>

#include <mutex>

namespace update {

/// A warning on standard error (qWarning) that is given once and not again while the same text
/// comes back: every instance of the effect checks the feed, and one line speaks for all of
/// them. A different text is warned about anew. Any thread.
class OnceWarning {
public:
    void warn(const QString& text);

private:
    std::mutex mutex_;
    QString last_;
};

} // namespace update
