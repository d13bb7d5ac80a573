/*
 * Maps the library's text alignment and truncation enums onto Qt alignment flags and elide modes,
 * one case per enumerator.
 */
#include "Tarnkit/Foundation/TextAlignment.h"

#include "platform/foundation/FatalError.h"

namespace tarnkit {

Qt::Alignment nsTextAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::leading: return Qt::AlignLeft;
    case TextAlignment::center: return Qt::AlignHCenter;
    case TextAlignment::trailing: return Qt::AlignRight;
    }
    // Only a value outside the listed enumerators gets here, and it falls back to left alignment.
    return Qt::AlignLeft;
}

Qt::TextElideMode nsLineBreakMode(TruncationMode mode)
{
    switch (mode) {
    case TruncationMode::head: return Qt::ElideLeft;
    case TruncationMode::tail: return Qt::ElideRight;
    case TruncationMode::middle: return Qt::ElideMiddle;
    }
    // An unlisted truncation value stops the process instead of choosing a default.
    foundation::fatalError("Unknown truncation mode", "Tarnkit/TextAlignment");
}

} // namespace tarnkit
