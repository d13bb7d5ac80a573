// Release notes as the update dialog shows them: notes that keep to the subset read as written
// (Qt makes the same document of them), and notes of any shape come out small and shallow.
#include "platform/update/ReleaseNotes.h"

#include "Mossbell/tests/QStringPrinter.h"
#include "testing/HostileNotes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QXmlStreamReader>

namespace update {
namespace {

using ::testing::HasSubstr;
using Format = ReleaseNotes::Format;

// The document Qt makes of notes, written back as Markdown: its text, blocks, lists, quotations,
// headings, emphasis, code and links (white space at the end of a line, which no one sees,
// left out).
QString asQtReadsIt(const QString& text, Format format)
{
    // A fresh document for each call, so nothing from one parse carries into the next comparison.
    QTextDocument document;
    // Only the html format goes through Qt's HTML reader; plain text is taken character for
    // character, so any markup in it stays literal text.
    if (format == Format::html)
        document.setHtml(text);
    else
        document.setPlainText(text);
    // Writing the document back as Markdown makes two sources equal when Qt builds the same
    // structure from them, whatever their spelling, attribute order or spacing between tags.
    QStringList lines = document.toMarkdown().split(u'\n');
    for (QString& line : lines) {
        while (line.endsWith(u' '))
            line.chop(1);
    }
    return lines.join(u'\n');
}

// Each case keeps to the subset, so its reduced text must give the same Markdown as the notes
// themselves. The cases include lists nested three deep, entities both known and unknown, a line
// break, a rule, and a whole page whose head and style are never shown.
TEST(ReleaseNotes, NotesWithinTheSubsetReadAsWritten)
{
    const char* const cases[] = {
        "<p>Freeze <b>holds</b> longer.</p>",
        "<h2>What is new</h2><ul><li>Freeze holds <strong>longer</strong>.</li><li>Crush is <em>warmer</em>.</li></ul>",
        "<ol><li>One</li><li>Two<ol><li>Two a</li><li>Two b<ul><li>deeper</li></ul></li></ol></li><li>Three</li></ol>",
        "<p>See <a href=\"https://vartlow.com/zindle/?a=1&amp;b=2\">the page</a> &amp; more &lt;3</p>",
        "<pre>zindle-host show\n  --voice me.wav</pre><p>Then listen.</p>",
        "<blockquote><p>It holds the vowel.</p></blockquote><p>A user</p>",
        "<p>Line one<br>Line two</p><hr><p>After the rule</p>",
        "<p>Run <code>zindle-host show</code>, or <u>not</u>, <s>never</s> H<sub>2</sub>O x<sup>2</sup></p>",
        "<p>Dashes &mdash; and&hellip; caf&#233; &#x263A; na&iuml;ve &Eacute;t&eacute; and &unknown; stay</p>",
        "<p>White\n   space   collapses</p>\n\n<p>between blocks too</p>",
        "<html><head><title>Notes</title><style>p { color: red }</style></head><body><p>Body only</p></body></html>",
    };
    for (const char* notes : cases) {
        // Names the case in any failure reported below it.
        SCOPED_TRACE(notes);
        // fromDescription chooses the format itself; markup in the description must make it html.
        const ReleaseNotes reduced = ReleaseNotes::fromDescription(QString::fromUtf8(notes));
        EXPECT_EQ(reduced.format(), Format::html);
        // None of these comes near maximumLength, so none may be cut.
        EXPECT_FALSE(reduced.shortened());
        EXPECT_EQ(asQtReadsIt(reduced.text(), Format::html), asQtReadsIt(QString::fromUtf8(notes), Format::html));
    }

    // Text with no markup stays plainText and comes back exactly as given, its leading and
    // trailing spaces and blank line included.
    for (const char* plain : {"Better freeze.\nCrush: warmer.", "  spaced  \n\n  lines  "}) {
        const ReleaseNotes notes = ReleaseNotes::fromDescription(QString::fromUtf8(plain));
        EXPECT_EQ(notes.format(), Format::plainText) << plain;
        EXPECT_EQ(notes.text(), QString::fromUtf8(plain));
        EXPECT_FALSE(notes.shortened());
    }
}

TEST(ReleaseNotes, WhatTheSubsetLeavesOutOrFlattens)
{
    // Each case gives the plain text Qt should make of the reduced HTML, and whether the notes
    // were cut.
    struct Case {
        const char* notes;
        const char* text; // the document's plain text
        // No case here is long enough to be cut, so the default holds for all of them.
        bool shortened = false;
    };
    // Script and style contents vanish, and images and iframes go with what they hold. A table's
    // cells become lines joined by a middle dot, and divs and sections become blocks. Links that
    // are not web links keep only their text, and style attributes and font tags go. Comments,
    // processing instructions and bang tags vanish while escaped brackets stay. Unclosed and stray
    // tags are mended, and a bare li still reads as an item.
    const Case cases[] = {
        {"<p>Before<script>alert('x <p>')</script><style>p{}</style> after</p>", "Before after"},
        {"<p><img src=\"file:///etc/passwd\" alt=\"a picture\">Text<iframe src=\"https://x/\">inside</iframe></p>", "Text"},
        {"<table><tr><th>Old</th><th>New</th></tr><tr><td>1.0</td><td><b>2.0</b></td></tr></table>",
         "Old \u00b7 New\n1.0 \u00b7 2.0"},
        {"<div>one<div>two</div>three</div><section>four</section>", "one\ntwo\nthree\nfour"},
        {"<ul><li>item<div>more of it</div></li></ul>", "item\nmore of it"},
        {"<p><a href=\"javascript:alert(1)\">stays text</a> <a href=\"file:///x\">too</a></p>", "stays text too"},
        {"<p style=\"font-size: 900px\" onclick=\"x()\">plain</p><font size=\"7\">big</font>", "plain\nbig"},
        {"<p>a <!-- a comment <p>not</p> --> b <? pi ?> <!x> c &lt;d&gt;</p>", "a b c <d>"},
        {"<p>unclosed <b>bold <i>italic", "unclosed bold italic"},
        {"<p>stray </b></i></ul></li> ends", "stray ends"},
        {"<ul><li>one<li>two</ul>", "one\ntwo"},
        {"<li>an item outside a list</li>", "an item outside a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        const ReleaseNotes notes = ReleaseNotes::fromDescription(QString::fromUtf8(c.notes));
        QTextDocument document;
        // The reduced text is read as the dialog reads it, as HTML, and judged by its plain text,
        // so the test holds whichever tags the reduction chose.
        document.setHtml(notes.text());
        EXPECT_EQ(document.toPlainText(), QString::fromUtf8(c.text)) << notes.text().toStdString();
        EXPECT_EQ(notes.shortened(), c.shortened);
        // Plain text alone cannot tell a table from flattened lines, so the markup itself is
        // searched for table and style.
        EXPECT_THAT(notes.text().toStdString(), ::testing::Not(HasSubstr("<table")));
        EXPECT_THAT(notes.text().toStdString(), ::testing::Not(HasSubstr("style")));
    }

    // Only web links stay links.
    const ReleaseNotes link = ReleaseNotes::fromDescription("<p><a href=' https://vartlow.com/a b'>page</a></p>");
    // The leading space of the href is trimmed and its inner space is percent-encoded. The
    // attribute is written back in double quotes.
    EXPECT_THAT(link.text().toStdString(), HasSubstr("<a href=\"https://vartlow.com/a%20b\">page</a>"));
}

TEST(ReleaseNotes, LongNotesAreCutAtTheLength)
{
    // 5000 copies of an eight-character word make 40000 characters, which the test expects to be
    // past maximumLength.
    const QString words = QStringLiteral("Faster. ").repeated(5000);
    // The same words go in once as plain text and once in a paragraph, and each must keep its own
    // format after the cut.
    for (const auto& [format, notes] : {std::pair{Format::plainText, words}, std::pair{Format::html, "<p>" + words + "</p>"}}) {
        const ReleaseNotes cut = ReleaseNotes::fromDescription(notes);
        EXPECT_EQ(cut.format(), format);
        EXPECT_TRUE(cut.shortened());
        QTextDocument document;
        format == Format::html ? document.setHtml(cut.text()) : document.setPlainText(cut.text());
        EXPECT_TRUE(document.toPlainText().startsWith("Faster. Faster."));
        // The cut is marked by an ellipsis as the last character shown.
        EXPECT_TRUE(document.toPlainText().endsWith(u'\u2026'));
        // characterCount includes the separator Qt counts after the last block, so the bound
        // allows two characters over maximumLength.
        EXPECT_LE(document.characterCount(), ReleaseNotes::maximumLength + 2);
    }
    // Lines and blocks count more than characters.
    const ReleaseNotes lines = ReleaseNotes::fromDescription(QStringLiteral("line\n").repeated(5000));
    EXPECT_TRUE(lines.shortened());
    EXPECT_LE(lines.text().count(u'\n'), ReleaseNotes::maximumLength / ReleaseNotes::blockCost);
    const ReleaseNotes paragraphs = ReleaseNotes::fromDescription(QStringLiteral("<p>x</p>").repeated(5000));
    EXPECT_TRUE(paragraphs.shortened());
    // The same budget holds for paragraphs, counted by their opening tags.
    EXPECT_LE(paragraphs.text().count("<p>"), ReleaseNotes::maximumLength / ReleaseNotes::blockCost);
    // A long word may break every so often (Qt takes time in the square of a word's length to
    // find where to break it), and reads the same.
    const QString word(3000, u'w');
    for (const QString& notes : {word, "<p>" + word + "</p>"}) {
        QTextDocument document;
        const ReleaseNotes broken = ReleaseNotes::fromDescription(notes);
        broken.format() == Format::html ? document.setHtml(broken.text()) : document.setPlainText(broken.text());
        // The breaks are zero-width spaces. Joining the runs must give the word back whole, and
        // each run must fit in longestWord.
        const QStringList runs = document.toPlainText().split(u'\u200b');
        EXPECT_EQ(runs.join(QString()), word);
        EXPECT_TRUE(std::all_of(runs.begin(), runs.end(),
                                [](const QString& run) { return run.size() <= ReleaseNotes::longestWord; }));
    }
    // A surrogate pair is never cut in half.
    const ReleaseNotes smiles = ReleaseNotes::fromDescription(QString::fromUtf8("\xf0\x9f\x98\x80").repeated(6000));
    // The ellipsis is last, so the unit before it must not be a high surrogate that has lost its
    // other half.
    EXPECT_FALSE(smiles.text().at(smiles.text().size() - 2).isHighSurrogate());
}

// How deep the subset's HTML nests its lists and quotations, and its inline styles; tables it
// holds. It is well-formed XML (but for named entities it passes on to Qt, of which these
// notes hold none), so Qt's XML reader walks it.
struct Shape {
    // The greatest number of ul, ol and blockquote elements open at once.
    int blockDepth = 0;
    // The same count for the inline styles b, i, u, s, code, sub, sup and a.
    int inlineDepth = 0;
    bool tables = false;
    // False when the XML reader stops on an error; the depths then cover only the part read before
    // it.
    bool wellFormed = false;
};

Shape shapeOf(const QString& html)
{
    Shape shape;
    // One wrapping element gives the fragment the single root that XML needs; "<p>a</p><p>b</p>"
    // alone has two.
    QXmlStreamReader reader(QStringLiteral("<notes>%1</notes>").arg(html));
    int blocks = 0;
    int inlines = 0;
    const auto isBlock = [](QStringView name) { return name == u"ul" || name == u"ol" || name == u"blockquote"; };
    const auto isInline = [](QStringView name) {
        for (const char16_t* style : {u"b", u"i", u"u", u"s", u"code", u"sub", u"sup", u"a"})
            if (name == style)
                return true;
        return false;
    };
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The bools add as 0 or 1, so each counter moves only for its own kind of element.
            blocks += isBlock(reader.name());
            inlines += isInline(reader.name());
            shape.tables |= reader.name() == u"table";
            // Depths are taken at each start tag, the only point where they can grow.
            shape.blockDepth = std::max(shape.blockDepth, blocks);
            shape.inlineDepth = std::max(shape.inlineDepth, inlines);
        } else if (token == QXmlStreamReader::EndElement) {
            blocks -= isBlock(reader.name());
            inlines -= isInline(reader.name());
        }
    }
    // The loop ends at atEnd either way; hasError tells a finished parse from one that stopped
    // early.
    shape.wellFormed = !reader.hasError();
    return shape;
}

TEST(ReleaseNotes, NotesOfAnyShapeComeOutSmallAndShallow)
{
    // The same shapes are shown in the dialog by the updater test, which times them there.
    for (const auto& hostile : testing_support::hostileReleaseNotes()) {
        SCOPED_TRACE(hostile.name);
        const ReleaseNotes notes = ReleaseNotes::fromDescription(hostile.make());
        QTextDocument document;
        if (notes.format() == Format::html) {
            // Nesting is checked only for html output; plain text holds no markup to nest.
            const Shape shape = shapeOf(notes.text());
            EXPECT_TRUE(shape.wellFormed);
            EXPECT_FALSE(shape.tables);
            EXPECT_LE(shape.blockDepth, ReleaseNotes::maximumNesting);
            EXPECT_LE(shape.inlineDepth, ReleaseNotes::maximumNesting);
            document.setHtml(notes.text());
        } else {
            document.setPlainText(notes.text());
        }
        // A table makes a child frame under the root frame, so an empty list shows that none got
        // through, in either format.
        EXPECT_TRUE(document.rootFrame()->childFrames().isEmpty()) << "no tables";
        EXPECT_LE(document.characterCount(), ReleaseNotes::maximumLength + 2);
        // Blocks are budgeted at blockCost each, plus the one block that every document has.
        EXPECT_LE(document.blockCount(), ReleaseNotes::maximumLength / ReleaseNotes::blockCost + 1);
        // Each shape carries this word, and the reduction must keep it visible rather than empty
        // the notes.
        EXPECT_TRUE(document.toPlainText().contains("Faster.")) << "what the notes say is shown";
    }
}

} // namespace
} // namespace update
