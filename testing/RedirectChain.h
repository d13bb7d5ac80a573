#pragma once

#include "testing/FeedServer.h"

#include <QUrl>

#include <memory>
#include <vector>

namespace testing_support {

/// Redirects before a feed: servers on 127.0.0.1, each answering with a redirect to the next,
/// the last to the target (main thread). Each counts what it is asked.
class RedirectChain {
public:
    RedirectChain(int hops, const QUrl& target) : target_(target)
    {
        for (int hop = 0; hop < hops; ++hop)
            hops_.push_back(std::make_unique<FeedServer>());
        for (std::size_t hop = 0; hop + 1 < hops_.size(); ++hop)
            hops_[hop]->redirect(hops_[hop + 1]->url().toEncoded());
        leadTo(target);
    }

    /// Where the last hop leads (the first hop's address makes a loop).
    void leadTo(const QUrl& target)
    {
        target_ = target;
        if (!hops_.empty())
            hops_.back()->redirect(target.toEncoded());
    }

    /// Where a request starts: the first hop, or the target when there are none.
    QUrl url() const { return hops_.empty() ? target_ : hops_.front()->url(); }

    const std::vector<std::unique_ptr<FeedServer>>& hops() const { return hops_; }

private:
    std::vector<std::unique_ptr<FeedServer>> hops_;
    QUrl target_;
};

} // namespace testing_support
