#pragma once

// Release notes made to cost whoever lays them out, and the feed that carries them: shared by
// the tests of the update dialog, of the application and of the notes' benchmark.

#include <QByteArray>
#include <QString>

#include <ostream>
#include <vector>

namespace testing_support {

/// A feed of one release, version 99.0 with a download page, whose release notes are notes
/// (as CDATA: they must not hold "]]>").
inline QByteArray feedWithNotes(const QString& notes)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><rss version="2.0" xmlns:sparkle="urn:s"><channel>)"
           "<item><title>Zindle 99.0</title><sparkle:shortVersionString>99.0</sparkle:shortVersionString>"
           "<link>https://vartlow.com/zindle/download/</link><description><![CDATA["
           + notes.toUtf8() + "]]></description></item></channel></rss>";
}

/// The most bytes of notes a feed may carry and stay within the fetch limit of the update
/// feed (4 MiB), with room for the rest of the feed.
inline constexpr qsizetype largestNotes = 4 * 1024 * 1024 - 1024;

/// open repeated depth times, then middle, then close repeated depth times.
inline QString nested(const QString& open, const QString& middle, const QString& close, qsizetype depth)
{
    QString text;
    text.reserve((open.size() + close.size()) * depth + middle.size());
    for (qsizetype i = 0; i < depth; ++i)
        text += open;
    text += middle;
    for (qsizetype i = 0; i < depth; ++i)
        text += close;
    return text;
}

/// As deep as fits in bytes.
inline QString nestedWithin(const QString& open, const QString& middle, const QString& close, qsizetype bytes)
{
    return nested(open, middle, close, (bytes - middle.size()) / (open.size() + close.size()));
}

/// part repeated to fill bytes.
inline QString repeatedWithin(const QString& part, qsizetype bytes)
{
    return part.repeated(bytes / part.size());
}

/// Release notes made to cost, made when asked for (those at the fetch limit are large).
struct HostileNotes {
    const char* name;
    QString (*make)();
};

inline void PrintTo(const HostileNotes& notes, std::ostream* out) { *out << notes.name; }

/// Notes that crashed the application (a stack overflow in Qt's text layout) or held its main
/// thread for seconds.
inline const std::vector<HostileNotes>& reportedReleaseNotes()
{
    static const std::vector<HostileNotes> notes{
        {"4000 nested tables", [] { return nested("<table><tr><td>", "Faster.", "</td></tr></table>", 4000); }},
        {"2000 nested tables", [] { return nested("<table><tr><td>", "Faster.", "</td></tr></table>", 2000); }},
        {"1000 nested tables", [] { return nested("<table><tr><td>", "Faster.", "</td></tr></table>", 1000); }},
        {"8000 nested lists", [] { return nested("<ul><li>", "Faster.", "</li></ul>", 8000); }},
        {"20,000 nested divisions", [] { return nested("<div>", "Faster.", "</div>", 20'000); }},
    };
    return notes;
}

/// Notes of each costly shape at the largest size a feed may carry.
inline const std::vector<HostileNotes>& releaseNotesAtTheLimit()
{
    static const std::vector<HostileNotes> notes{
        {"nested tables up to the fetch limit", [] { return nestedWithin("<table><tr><td>", "Faster.", "</td></tr></table>", largestNotes); }},
        {"nested lists up to the fetch limit", [] { return nestedWithin("<ol><li>", "Faster.", "</li></ol>", largestNotes); }},
        {"nested quotations up to the fetch limit", [] { return nestedWithin("<blockquote>", "Faster.", "</blockquote>", largestNotes); }},
        {"nested bold up to the fetch limit", [] { return nestedWithin("<b>", "Faster.", "</b>", largestNotes); }},
        {"nested links up to the fetch limit", [] { return nestedWithin("<a href=\"https://vartlow.com/\">", "Faster.", "</a>", largestNotes); }},
        {"paragraphs up to the fetch limit", [] { return repeatedWithin("<p>Faster.</p>\n", largestNotes); }},
        {"line breaks up to the fetch limit", [] { return "<p>Faster." + repeatedWithin("<br>", largestNotes); }},
        {"table rows up to the fetch limit", [] { return "<table>" + repeatedWithin("<tr><td>Faster.</td></tr>", largestNotes); }},
        {"entities up to the fetch limit", [] { return "<p>Faster. " + repeatedWithin("&amp;&#x263A;", largestNotes); }},
        {"one word up to the fetch limit", [] { return "<p>Faster. " + QString(largestNotes, u'w'); }},
        {"plain text up to the fetch limit", [] { return repeatedWithin("Faster. ", largestNotes); }},
        {"plain lines up to the fetch limit", [] { return repeatedWithin("Faster.\n", largestNotes); }},
    };
    return notes;
}

/// All of them: those reported, then those at the limit.
inline std::vector<HostileNotes> hostileReleaseNotes()
{
    std::vector<HostileNotes> all = reportedReleaseNotes();
    const std::vector<HostileNotes>& atTheLimit = releaseNotesAtTheLimit();
    all.insert(all.end(), atTheLimit.begin(), atTheLimit.end());
    return all;
}

} // namespace testing_support
