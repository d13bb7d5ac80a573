#pragma once

#include <QString>
#include <QUrl>

namespace ui {

/// Opens a web or mail address in the user's browser or mailer (a handler set with
/// QDesktopServices::setUrlHandler goes first). Returns whether it was handed on; callers that
/// ignore failures may ignore the result. Main thread.
bool openURL(const QUrl& url);

/// Opens link, given as text, the desktop's way. A web or mail address goes as openURL(QUrl)
/// takes it. Any other scheme, our own "zindle://" links among them, goes to the program the
/// desktop registers for it through the desktop's opener (xdg-open), given the text exactly as
/// written: a QUrl would lower-case the host ("zindle://openandupdate"), and the program that
/// reads the link tells letters apart. Returns whether it was handed on. Main thread.
bool openURL(const QString& link);

} // namespace ui
