/*
 * Checks the three fixed web addresses in links: each must be a valid https address with a host,
 * its own path and no query or fragment. The site and the contact page share one host, and the
 * account lives on another.
 */
#include "Mossbell/Links.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using namespace mossbell;

TEST(Links, AreAbsoluteWebAddressesWithTheirFixedPaths)
{
    const struct {
        const char* what;
        const QUrl& url;
        const char* path;
    } cases[] = {
        {"site", links::vartlowSite(), "/"},
        {"Mastodon account", links::vartlowMastodonAccount(), "/@vartlow"},
        {"contact page", links::vartlowContactPage(), "/contact/"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.url.isValid()) << c.what;
        EXPECT_EQ(c.url.scheme(), "https") << c.what;
        EXPECT_FALSE(c.url.host().isEmpty()) << c.what;
        EXPECT_EQ(c.url.path(), c.path) << c.what;
        EXPECT_FALSE(c.url.hasQuery()) << c.what;
        EXPECT_FALSE(c.url.hasFragment()) << c.what;
    }
}

TEST(Links, SiteAndContactShareTheMakersHostTheAccountLiesElsewhere)
{
    EXPECT_EQ(links::vartlowContactPage().host(), links::vartlowSite().host());
    EXPECT_NE(links::vartlowMastodonAccount().host(), links::vartlowSite().host());
    // The contact page must equal the site address resolved against the relative "contact/". With
    // the site's path "/", that gives the site's host with the path "/contact/".
    EXPECT_EQ(links::vartlowContactPage(), links::vartlowSite().resolved(QUrl("contact/")));
}

} // namespace
