#pragma once

#include <QString>

namespace update {

/// Release notes as the update dialog shows them.
///
/// Notes come from the network, and Qt's rich text costs time and stack that grow with how
/// deeply it nests: some thousands of nested tables overflow the stack when laid out, and a
/// thousand nested tables or a few thousand nested lists or divisions hold the main thread for
/// seconds. So HTML notes are first reduced to a small subset that lays out in little time
/// whatever they hold, and all notes are cut at a length. Notes within the subset's bounds
/// read as written.
///
/// The subset: paragraphs, headings, preformatted text, line breaks and rules; lists and
/// quotations nested at most maximumNesting deep (deeper ones go on at that depth); bold,
/// italic, underlined, struck-out, code, subscript and superscript text, as deep; links to web
/// addresses. Tables are flattened (each row a paragraph, its cells side by side, " · "
/// between them); divisions, sections and the like only break paragraphs. Scripts, styles, the
/// document's head and embedded documents go with their content; pictures, forms and every
/// other element and attribute go, their text staying. Character references are resolved, or,
/// for named ones this reduction does not know, passed on for Qt to resolve as it did before.
/// Immutable; any thread.
class ReleaseNotes {
public:
    enum class Format { plainText, html };

    /// How deep lists and quotations, and as deep inline styles, may nest.
    static constexpr int maximumNesting = 8;
    /// The length at which notes are cut, "…" ending them: each character counts one, and
    /// each paragraph, list item, line or other block blockCost more, for laying out a block
    /// costs about as much as that many characters.
    static constexpr int maximumLength = 10'000;
    static constexpr int blockCost = 10;
    /// A word longer than this gets an invisible break opportunity (a zero-width space) after
    /// every so many characters: Qt looks for where to break a line in time that grows with
    /// the square of a word's length.
    static constexpr int longestWord = 100;

    /// An item's description: HTML when Qt::mightBeRichText takes it for HTML (it is reduced),
    /// otherwise plain text. Takes time in proportion to the length of description, at most.
    static ReleaseNotes fromDescription(const QString& description);

    Format format() const { return format_; }
    /// Plain text, or HTML of the subset.
    const QString& text() const { return text_; }
    /// Something was left out: the notes ran past maximumLength, or nested deeper than
    /// maximumNesting.
    bool shortened() const { return shortened_; }

private:
    ReleaseNotes(Format format, QString text, bool shortened)
        : format_(format), text_(std::move(text)), shortened_(shortened)
    {
    }

    Format format_;
    QString text_;
    bool shortened_;
};

} // namespace update
