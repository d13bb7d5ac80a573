/*
 * Sets the dark Fusion look at launch and routes the links handed to the application, finding
 * update links by reading scheme and host straight from the raw text. application() marks a
 * delivery with delivering_ and routes each link through routeURL and isUpdateLink.
 * checkForUpdates then either starts an interactive check or, while a check already shows during a
 * delivery, only records a raise, which happens once after the last link. Every public entry point
 * first checks that it runs on the main thread.
 */
#include "Zindle/AppDelegate.h"

#include "platform/foundation/MainQueue.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

#include <optional>
#include <source_location>

namespace zindleapp {

namespace {

constexpr std::string_view source = "Zindle/AppDelegate";

// Adds the entry's name to the message and passes the caller's location through the defaulted
// argument, so the report points at the entry, not at this helper.
void requireMainThread(const char* entry, std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread(std::string(entry) + " called off the main thread", source, where);
}

bool isSchemeCharacter(QChar c, bool first)
{
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    // A scheme starts with an ASCII letter and goes on with ASCII letters, digits, '+', '-' or
    // '.'.
    return first ? letter : letter || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

// The scheme of a URL's text: what comes before the first colon, when it is one.
std::optional<QStringView> schemeOf(QStringView url)
{
    const qsizetype colon = url.indexOf(u':');
    // No colon, or a colon in first place (an empty scheme), means there is no scheme.
    if (colon <= 0)
        return std::nullopt;
    for (qsizetype i = 0; i < colon; ++i)
        if (!isSchemeCharacter(url[i], i == 0))
            return std::nullopt;
    return url.left(colon);
}

// The host of a URL's text: the authority after "scheme://", without user information and
// port; none when there is no authority.
std::optional<QStringView> hostOf(QStringView url, qsizetype schemeLength)
{
    QStringView rest = url.mid(schemeLength + 1);
    if (!rest.startsWith(u"//"))
        return std::nullopt;
    rest = rest.mid(2);
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u'/' && rest[end] != u'?' && rest[end] != u'#')
        ++end;
    QStringView authority = rest.left(end);
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0)
        authority = authority.mid(at + 1);
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        // A bracketed host keeps its brackets and loses only what follows ']', so "[::1]:80" gives
        // "[::1]". Without a ']' the whole rest counts as the host.
        return close < 0 ? authority : authority.left(close + 1);
    }
    if (const qsizetype colon = authority.indexOf(u':'); colon >= 0)
        authority = authority.left(colon);
    return authority;
}

QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x24, 0x21, 0x2e);
    const QColor base(0x1a, 0x18, 0x22);
    const QColor text(0xe6, 0xe3, 0xee);
    const QColor disabledText(0x7a, 0x76, 0x86);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x33, 0x2f, 0x40));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0xa8, 0x9b, 0xff));
    palette.setColor(QPalette::Highlight, QColor(0x6e, 0x5b, 0xd6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // All three text roles share the dimmer colour when disabled.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

} // namespace

AppDelegate::AppDelegate()
{
    requireMainThread("AppDelegate.init()");
}

void AppDelegate::applicationDidFinishLaunching(QObject* object)
{
    requireMainThread("applicationDidFinishLaunching(_:)");
    auto* application = qobject_cast<QApplication*>(object);
    if (!application)
        return;
    application->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application->setPalette(darkPalette());
}

void AppDelegate::application(const QStringList& urls)
{
    requireMainThread("application(_:open:)");
    delivering_ = true;
    // Reset for each delivery, so a raise asked for in an earlier delivery never carries over.
    raiseCheck_ = false;
    for (const QString& url : urls)
        routeURL(url);
    delivering_ = false;
    // Set only when checkForUpdates found a check already showing during this delivery. The check
    // is raised once, however many links asked for it.
    if (raiseCheck_ && sparkleHelper && sparkleHelper->updaterController)
        sparkleHelper->updaterController->showCheckInFocus();
}

bool AppDelegate::isUpdateLink(const QString& url)
{
    const auto scheme = schemeOf(url);
    if (!scheme || *scheme != u"zindle")
        return false;
    const auto host = hostOf(url, scheme->size());
    return host && *host == u"openAndUpdate";
}

void AppDelegate::routeURL(const QString& url)
{
    if (isUpdateLink(url))
        checkForUpdates();
}

void AppDelegate::checkForUpdates()
{
    // Until start-up has set the helper and its controller, update links do nothing.
    if (!sparkleHelper || !sparkleHelper->updaterController)
        return;
    update::StandardUpdaterController& controller = *sparkleHelper->updaterController;
    // A delivery may hold any number of update links: while a check shows, they come to one
    // raise of it when the delivery ends.
    if (delivering_ && controller.isShowingCheck()) {
        raiseCheck_ = true;
        return;
    }
    controller.checkForUpdates(nullptr);
}

} // namespace zindleapp
