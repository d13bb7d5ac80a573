/*
 * Keeps the list of recent documents for one process-wide controller and turns open requests into
 * a signal for other objects to act on. shared() builds the controller on its first call and
 * registers it as an application responder. Every member shown stops the process off the main
 * thread.
 */
#include "Tarnkit/Foundation/DocumentController.h"

#include "Tarnkit/Foundation/Selector.h"

#include "platform/foundation/FatalError.h"
#include "platform/foundation/MainQueue.h"

#include <source_location>

namespace tarnkit {

namespace {

void requireMainThread(std::source_location where = std::source_location::current())
{
    foundation::mainQueue::requireMainThread("the document controller is used off the main thread", "Tarnkit/DocumentController", where);
}

} // namespace

DocumentController::DocumentController(QObject* parent) : QObject(parent) {}

DocumentController& DocumentController::shared()
{
    requireMainThread();
    // Made once, on the first call, and never deleted.
    static DocumentController* const controller = [] {
        auto* made = new DocumentController; // lives as long as the process
        addApplicationResponder(made);
        return made;
    }();
    return *controller;
}

void DocumentController::noteNewRecentDocumentURL(const QUrl& url)
{
    requireMainThread();
    // Removing first moves a repeated URL to the front instead of listing it twice. With a cap of
    // 3, noting b on [a, b, c] gives [b, a, c]; noting d gives [d, a, b, c], trimmed to [d, a, b].
    recentDocumentURLs_.removeAll(url);
    recentDocumentURLs_.prepend(url);
    while (recentDocumentURLs_.size() > maximumRecentDocumentCount)
        recentDocumentURLs_.removeLast();
    emit recentDocumentsChanged();
}

void DocumentController::openDocument(const QUrl& url, bool display, const std::function<void()>& completion)
{
    requireMainThread();
    // The completion runs as soon as emit returns; nothing here waits for a document to open.
    emit openDocumentRequested(url, display);
    if (completion)
        completion();
}

void DocumentController::clearRecentDocuments(QObject* /*sender*/)
{
    requireMainThread();
    recentDocumentURLs_.clear();
    emit recentDocumentsChanged();
}

} // namespace tarnkit
