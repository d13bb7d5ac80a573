// bin/zindle's quit on a private X display whose desktop has a clipboard manager, which the test
// plays: what was copied in the application survives the application.
#include "Zindle/tests/Launches.h"

#include "testing/HostileNotes.h"
#include "testing/StandardError.h"
#include "testing/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <QSocketNotifier>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace zindleapp {
namespace {

// What xcb hands over to be freed.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XcbReply<T> taken(T* reply)
{
    return XcbReply<T>(reply, &std::free);
}

// The desktop's clipboard manager, as the X clipboard manager convention has it: it owns the
// CLIPBOARD_MANAGER selection, and a program that ends while it owns the clipboard asks it to
// save it (converts CLIPBOARD_MANAGER to SAVE_TARGETS). It then takes the clipboard's text from
// the program before it answers that it saved it. Served by the test's event loop; main thread.
class ClipboardManager {
public:
    explicit ClipboardManager(const QString& display) : connection_(xcb_connect(qPrintable(display), nullptr))
    {
        if (xcb_connection_has_error(connection_))
            return;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_,
                          xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        manager_ = atom("CLIPBOARD_MANAGER");
        saveTargets_ = atom("SAVE_TARGETS");
        clipboard_ = atom("CLIPBOARD");
        utf8String_ = atom("UTF8_STRING");
        saved_ = atom("ZINDLE_TEST_SAVED");
        xcb_set_selection_owner(connection_, window_, manager_, XCB_CURRENT_TIME);
        notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { serve(); });
    }
    ~ClipboardManager()
    {
        notifier_.reset();
        xcb_disconnect(connection_);
    }
    ClipboardManager(const ClipboardManager&) = delete;
    ClipboardManager& operator=(const ClipboardManager&) = delete;

    /// Whether it owns CLIPBOARD_MANAGER on the display.
    bool manages() { return window_ != XCB_NONE && owner(manager_) == window_; }
    /// Whether a program owns the clipboard.
    bool clipboardOwned() { return owner(clipboard_) != XCB_NONE; }
    /// The requests to save the clipboard so far.
    int saveRequests() const { return saveRequests_; }
    /// The clipboard's text as it saved it, if it did.
    const std::optional<QByteArray>& savedText() const { return savedText_; }

private:
    xcb_atom_t atom(const char* name)
    {
        const auto reply =
            taken(xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    xcb_window_t owner(xcb_atom_t selection)
    {
        const auto reply = taken(
            xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection), nullptr));
        serve(); // the wait for the reply may have read events that the notifier will not signal again
        return reply ? reply->owner : XCB_NONE;
    }

    void serve()
    {
        while (const auto event = taken(xcb_poll_for_event(connection_))) {
            switch (event->response_type & ~0x80) {
            case XCB_SELECTION_REQUEST:
                asked(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()));
                break;
            case XCB_SELECTION_NOTIFY:
                converted(*reinterpret_cast<const xcb_selection_notify_event_t*>(event.get()));
                break;
            default:
                break;
            }
        }
        xcb_flush(connection_);
    }

    // A program asks its clipboard to be saved: the text is asked of the clipboard's owner first.
    void asked(const xcb_selection_request_event_t& request)
    {
        if (request.selection != manager_)
            return;
        if (request.target != saveTargets_) {
            answer(request, XCB_NONE);
            return;
        }
        ++saveRequests_;
        saving_ = request;
        xcb_convert_selection(connection_, window_, clipboard_, utf8String_, saved_, request.time);
    }

    // The clipboard's owner gave its text (or refused): the save is done.
    void converted(const xcb_selection_notify_event_t& notify)
    {
        if (notify.requestor != window_ || notify.selection != clipboard_ || !saving_)
            return;
        if (notify.property != XCB_NONE) {
            const auto property = taken(xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 1, window_, saved_, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                nullptr));
            if (property)
                savedText_ = QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())),
                                        xcb_get_property_value_length(property.get()));
        }
        answer(*saving_, saving_->property);
        saving_.reset();
    }

    // Tells the program its request is done: with the property it named when it succeeded, none
    // when it failed.
    void answer(const xcb_selection_request_event_t& request, xcb_atom_t property)
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t manager_ = XCB_NONE;
    xcb_atom_t saveTargets_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t utf8String_ = XCB_NONE;
    xcb_atom_t saved_ = XCB_NONE;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::optional<xcb_selection_request_event_t> saving_;
    int saveRequests_ = 0;
    std::optional<QByteArray> savedText_;
};

class Quit : public test::Launches {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool"})
            ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " is missing (scripts/packages.txt)";
        ASSERT_FALSE(display.display().isEmpty()) << "no display from Xvfb";
        ASSERT_TRUE(manager.manages()) << "cannot own CLIPBOARD_MANAGER on " << display.display().toStdString();
    }

    testing_support::VirtualDisplay display;
    ClipboardManager manager{display.display()};
};

// The release notes of the update dialog, selected and copied, then Ctrl+Q: the application asks
// the clipboard manager to save the clipboard as it goes, and hands it the text.
TEST_F(Quit, HandsWhatWasCopiedToTheClipboardManager)
{
    const QString notes = QStringLiteral("Warmer vowels, fewer clicks.");
    feed.serve(testing_support::feedWithNotes(notes));
    Options options = defaults();
    options.x11Display = display.display();
    QProcess& first = launchFirst({"zindle://openAndUpdate"}, options, socket());
    testing_support::StandardError errors(first);
    ASSERT_TRUE(errors.waitFor("zindle.update: shows \"A new version of Zindle is available\""))
        << errors.text().toStdString();

    // Tab: from the dialog's default button on to the notes.
    typeInto(display.display(), "Zindle Update", {"Tab", "ctrl+a", "ctrl+c"});
    ASSERT_TRUE(foundation::test::runEventLoopUntil([&] { return manager.clipboardOwned(); }))
        << "the notes were never copied";
    quit(first, errors, display.display(), testing_support::scaledForBuild(std::chrono::seconds(10)), "Zindle Update");
    EXPECT_EQ(manager.saveRequests(), 1) << "the clipboard manager was never asked to save the clipboard";
    EXPECT_EQ(manager.savedText(), notes.toUtf8());
}

} // namespace
} // namespace zindleapp
