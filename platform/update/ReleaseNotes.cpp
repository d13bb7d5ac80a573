#include "platform/update/ReleaseNotes.h"

#include "platform/update/Appcast.h"

#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace update {

namespace {

// What an element of the notes becomes in the subset.
enum class Role : std::uint8_t {
    leaf,        // a block of text: paragraph, heading, preformatted
    container,   // holds blocks: a list or a quotation, nested up to the bound
    listItem,
    inlineStyle, // nested up to the bound
    link,
    lineBreak,
    rule,
    boundary,    // a block in HTML, only a paragraph break here
    row,
    cell,
    skipped,     // goes with its content
};

struct TagRule {
    std::string_view name;
    Role role;
    // The subset's element for the roles that keep one; for skipped ones, the start of their
    // end tag, which ends what is skipped.
    const char* output = nullptr;
};

constexpr TagRule tagRules[] = {
    {"p", Role::leaf, "p"},
    {"h1", Role::leaf, "h1"},
    {"h2", Role::leaf, "h2"},
    {"h3", Role::leaf, "h3"},
    {"h4", Role::leaf, "h4"},
    {"h5", Role::leaf, "h5"},
    {"h6", Role::leaf, "h6"},
    {"pre", Role::leaf, "pre"},
    {"ul", Role::container, "ul"},
    {"ol", Role::container, "ol"},
    {"blockquote", Role::container, "blockquote"},
    {"li", Role::listItem, "li"},
    {"b", Role::inlineStyle, "b"},
    {"strong", Role::inlineStyle, "b"},
    {"i", Role::inlineStyle, "i"},
    {"em", Role::inlineStyle, "i"},
    {"cite", Role::inlineStyle, "i"},
    {"u", Role::inlineStyle, "u"},
    {"ins", Role::inlineStyle, "u"},
    {"s", Role::inlineStyle, "s"},
    {"strike", Role::inlineStyle, "s"},
    {"del", Role::inlineStyle, "s"},
    {"code", Role::inlineStyle, "code"},
    {"tt", Role::inlineStyle, "code"},
    {"kbd", Role::inlineStyle, "code"},
    {"samp", Role::inlineStyle, "code"},
    {"sub", Role::inlineStyle, "sub"},
    {"sup", Role::inlineStyle, "sup"},
    {"a", Role::link, "a"},
    {"br", Role::lineBreak},
    {"hr", Role::rule},
    {"div", Role::boundary},
    {"section", Role::boundary},
    {"article", Role::boundary},
    {"header", Role::boundary},
    {"footer", Role::boundary},
    {"main", Role::boundary},
    {"nav", Role::boundary},
    {"aside", Role::boundary},
    {"center", Role::boundary},
    {"figure", Role::boundary},
    {"figcaption", Role::boundary},
    {"address", Role::boundary},
    {"details", Role::boundary},
    {"summary", Role::boundary},
    {"dl", Role::boundary},
    {"dt", Role::boundary},
    {"dd", Role::boundary},
    {"form", Role::boundary},
    {"fieldset", Role::boundary},
    {"legend", Role::boundary},
    {"table", Role::boundary},
    {"caption", Role::boundary},
    {"thead", Role::boundary},
    {"tbody", Role::boundary},
    {"tfoot", Role::boundary},
    {"tr", Role::row},
    {"td", Role::cell},
    {"th", Role::cell},
    {"script", Role::skipped, "</script"},
    {"style", Role::skipped, "</style"},
    {"head", Role::skipped, "</head"},
    {"title", Role::skipped, "</title"},
    {"template", Role::skipped, "</template"},
    {"textarea", Role::skipped, "</textarea"},
    {"select", Role::skipped, "</select"},
    {"iframe", Role::skipped, "</iframe"},
    {"object", Role::skipped, "</object"},
    {"svg", Role::skipped, "</svg"},
    {"math", Role::skipped, "</math"},
    {"noscript", Role::skipped, "</noscript"},
};

constexpr std::size_t longestTagName = 10; // "blockquote", "figcaption"

const TagRule* findRule(std::string_view name)
{
    static const std::unordered_map<std::string_view, const TagRule*> rules = [] {
        std::unordered_map<std::string_view, const TagRule*> byName;
        for (const TagRule& rule : tagRules)
            byName.emplace(rule.name, &rule);
        return byName;
    }();
    const auto found = rules.find(name);
    return found == rules.end() ? nullptr : found->second;
}

struct Entity {
    std::string_view name;
    char16_t character;
};

constexpr Entity entities[] = {
    {"amp", u'&'},       {"lt", u'<'},        {"gt", u'>'},        {"quot", u'"'},      {"apos", u'\''},
    {"nbsp", u'\u00a0'}, {"copy", u'\u00a9'}, {"reg", u'\u00ae'},  {"trade", u'\u2122'}, {"hellip", u'\u2026'},
    {"mdash", u'\u2014'}, {"ndash", u'\u2013'}, {"lsquo", u'\u2018'}, {"rsquo", u'\u2019'}, {"ldquo", u'\u201c'},
    {"rdquo", u'\u201d'}, {"bull", u'\u2022'}, {"middot", u'\u00b7'}, {"laquo", u'\u00ab'}, {"raquo", u'\u00bb'},
    {"times", u'\u00d7'}, {"deg", u'\u00b0'}, {"euro", u'\u20ac'},  {"larr", u'\u2190'}, {"rarr", u'\u2192'},
};

constexpr qsizetype longestEntity = 32; // "&#x10FFFF;" and the names above fit with room

// A break opportunity that shows nothing.
constexpr QChar zeroWidthSpace(u'\u200b');

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isHtmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
char asciiLower(QChar c) { return char(c.unicode() | (isAsciiLetter(c) ? 0x20 : 0)); }

// The character an entity at the start of text stands for, and how long the entity is; none
// when text does not start with one we know (the "&" then stands for itself).
std::optional<std::pair<char32_t, qsizetype>> entityAt(QStringView text)
{
    const qsizetype end = text.left(longestEntity).indexOf(u';');
    if (end < 2)
        return std::nullopt;
    const QStringView body = text.mid(1, end - 1);
    if (body.front() == u'#') {
        bool ok = false;
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        const uint value = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok)
            return std::nullopt;
        const bool valid = value != 0 && value <= 0x10ffff && !(value >= 0xd800 && value <= 0xdfff);
        return std::pair{valid ? char32_t(value) : U'\ufffd', end + 1};
    }
    for (const Entity& entity : entities) {
        if (qsizetype(entity.name.size()) == body.size()
            && QLatin1String(entity.name.data(), qsizetype(entity.name.size())) == body)
            return std::pair{char32_t(entity.character), end + 1};
    }
    return std::nullopt;
}

// The length of the named entity that text starts with ("&name;", the name a letter and then
// letters and digits); 0 when it starts with none.
qsizetype namedEntityLength(QStringView text)
{
    if (text.size() < 3 || !isAsciiLetter(text[1]))
        return 0;
    for (qsizetype i = 2; i < std::min(text.size(), longestEntity); ++i) {
        if (text[i] == u';')
            return i + 1;
        if (!isAsciiLetter(text[i]) && !(text[i] >= u'0' && text[i] <= u'9'))
            return 0;
    }
    return 0;
}

// text with its entities resolved.
QString decoded(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto entity = text[i] == u'&' ? entityAt(text.mid(i)) : std::nullopt;
        if (!entity) {
            result += text[i];
            continue;
        }
        result += QString::fromUcs4(&entity->first, 1);
        i += entity->second - 1;
    }
    return result;
}

// One pass over HTML notes, writing the subset: what is open in the output is a short stack
// (lists and quotations, list items, one block of text, inline styles), so whatever the notes
// nest, the output nests no deeper than the bounds.
class Reducer {
public:
    explicit Reducer(QStringView html) : in_(html) {}

    QString run()
    {
        qsizetype i = 0;
        while (i < in_.size() && !full_) {
            if (in_[i] == u'<') {
                i = markup(i);
            } else {
                qsizetype end = in_.indexOf(u'<', i);
                if (end < 0)
                    end = in_.size();
                text(in_.mid(i, end - i));
                i = end;
            }
        }
        if (full_) {
            shortened_ = true;
            openTextBlock();
            out_ += QStringLiteral("\u2026");
        }
        closeTo(0);
        return std::move(out_);
    }

    bool shortened() const { return shortened_; }

private:
    struct Open {
        const TagRule* rule;
    };

    // --- Reading ---

    // The markup at i: a comment, a declaration or instruction, an element's start or end tag,
    // or a "<" that starts none of them. Returns where reading goes on.
    qsizetype markup(qsizetype i)
    {
        const QStringView rest = in_.mid(i);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = in_.indexOf(u"-->", i + 4);
            return end < 0 ? in_.size() : end + 3;
        }
        if (rest.size() > 1 && (rest[1] == u'!' || rest[1] == u'?')) {
            const qsizetype end = in_.indexOf(u'>', i + 2);
            return end < 0 ? in_.size() : end + 1;
        }
        const bool closing = rest.size() > 1 && rest[1] == u'/';
        qsizetype j = i + 1 + (closing ? 1 : 0);
        if (j >= in_.size() || !isAsciiLetter(in_[j])) {
            text(in_.mid(i, 1));
            return i + 1;
        }

        std::array<char, longestTagName> name{};
        std::size_t nameLength = 0;
        bool known = true;
        for (; j < in_.size() && !isHtmlSpace(in_[j]) && in_[j] != u'/' && in_[j] != u'>'; ++j) {
            if (nameLength == name.size() || in_[j].unicode() > 0x7f)
                known = false;
            else
                name[nameLength++] = asciiLower(in_[j]);
        }
        const TagRule* rule = known ? findRule(std::string_view(name.data(), nameLength)) : nullptr;

        // The attributes, of which only a link's address is kept.
        QStringView href;
        bool selfClosing = false;
        while (j < in_.size() && in_[j] != u'>') {
            if (isHtmlSpace(in_[j])) {
                ++j;
                continue;
            }
            if (in_[j] == u'/') {
                selfClosing = true;
                ++j;
                continue;
            }
            selfClosing = false;
            const qsizetype nameStart = j;
            while (j < in_.size() && !isHtmlSpace(in_[j]) && in_[j] != u'=' && in_[j] != u'>' && in_[j] != u'/')
                ++j;
            const QStringView attribute = in_.mid(nameStart, j - nameStart);
            while (j < in_.size() && isHtmlSpace(in_[j]))
                ++j;
            if (j >= in_.size() || in_[j] != u'=')
                continue;
            ++j;
            while (j < in_.size() && isHtmlSpace(in_[j]))
                ++j;
            QStringView value;
            if (j < in_.size() && (in_[j] == u'"' || in_[j] == u'\'')) {
                qsizetype close = in_.indexOf(in_[j], j + 1);
                if (close < 0)
                    close = in_.size();
                value = in_.mid(j + 1, close - j - 1);
                j = close + 1;
            } else {
                const qsizetype valueStart = j;
                while (j < in_.size() && !isHtmlSpace(in_[j]) && in_[j] != u'>')
                    ++j;
                value = in_.mid(valueStart, j - valueStart);
            }
            if (attribute.compare(u"href", Qt::CaseInsensitive) == 0)
                href = value;
        }
        j = std::min(j + 1, in_.size());

        if (!rule)
            return j;
        if (closing) {
            end(*rule);
            return j;
        }
        if (rule->role == Role::skipped) {
            if (selfClosing)
                return j;
            const qsizetype close = in_.indexOf(QLatin1String(rule->output), j, Qt::CaseInsensitive);
            return close < 0 ? in_.size() : close;
        }
        start(*rule, href);
        return j;
    }

    // Text between markup: entities resolved, white space collapsed outside preformatted text.
    void text(QStringView run)
    {
        for (qsizetype i = 0; i < run.size() && !full_; ++i) {
            char32_t c = run[i].unicode();
            if (c == u'&') {
                if (const auto entity = entityAt(run.mid(i))) {
                    c = entity->first;
                    i += entity->second - 1;
                } else if (const qsizetype length = namedEntityLength(run.mid(i))) {
                    // One of the many we do not know, which Qt may: as written, one character.
                    beforeCharacter(false);
                    out_ += run.mid(i, length);
                    afterCharacter(1);
                    i += length - 1;
                    continue;
                }
            } else if (QChar::isHighSurrogate(c) && i + 1 < run.size() && run[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(char16_t(c), run[i + 1].unicode());
                ++i;
            }
            character(c);
        }
    }

    void character(char32_t c)
    {
        const bool space = c < 0x80 && isHtmlSpace(QChar(char16_t(c)));
        if (!inPre_ && space) {
            pendingSpace_ = true;
            return;
        }
        if (c == U'\r')
            return;
        beforeCharacter(space);
        switch (c) {
        case U'&':
            out_ += QLatin1String("&amp;");
            break;
        case U'<':
            out_ += QLatin1String("&lt;");
            break;
        case U'>':
            out_ += QLatin1String("&gt;");
            break;
        default:
            if (QChar::requiresSurrogates(c)) {
                out_ += QChar(QChar::highSurrogate(c));
                out_ += QChar(QChar::lowSurrogate(c));
            } else {
                out_ += QChar(char16_t(c));
            }
        }
        afterCharacter(c == U'\n' ? ReleaseNotes::blockCost : 1);
    }

    // Where a character is written: in a block of text, after what goes between, with a break
    // opportunity in a long word.
    void beforeCharacter(bool space)
    {
        openTextBlock();
        writePending();
        wordLength_ = space ? 0 : wordLength_ + 1;
        if (wordLength_ > ReleaseNotes::longestWord) {
            out_ += zeroWidthSpace;
            wordLength_ = 1;
            charge(1);
        }
    }

    void afterCharacter(int cost)
    {
        blockHasText_ = true;
        charge(cost);
    }

    // --- Writing ---

    // What goes between the text before and what comes now: a line break in a list item, a
    // table's cell separator, a space.
    void writePending()
    {
        if (pendingBreak_) {
            out_ += QLatin1String("<br />");
            charge(ReleaseNotes::blockCost);
        }
        if (pendingSeparator_ && blockHasText_) {
            out_ += QStringLiteral(" \u00b7 ");
            charge(3);
        } else if (pendingSpace_ && blockHasText_) {
            out_ += u' ';
            charge(1);
        }
        pendingBreak_ = false;
        pendingSeparator_ = false;
        pendingSpace_ = false;
    }

    void start(const TagRule& rule, QStringView href)
    {
        switch (rule.role) {
        case Role::leaf:
            closeBlockOfText();
            enterPendingItem();
            open(rule, ReleaseNotes::blockCost);
            inPre_ = rule.name == "pre";
            break;
        case Role::container:
            closeBlockOfText();
            if (containerDepth_ < ReleaseNotes::maximumNesting) {
                enterPendingItem();
                open(rule, ReleaseNotes::blockCost);
            } else {
                ++dropped_[&rule - tagRules];
                shortened_ = true;
            }
            break;
        case Role::listItem:
            // Opened with what it holds: items left empty (a list nested past the bound is
            // nothing but their starts) cost nothing.
            closeBlockOfText();
            if (!open_.empty() && open_.back().rule->role == Role::listItem)
                closeTo(open_.size() - 1);
            pendingItem_ = inList();
            break;
        case Role::inlineStyle:
        case Role::link: {
            if (inlineDepth_ >= ReleaseNotes::maximumNesting) {
                ++dropped_[&rule - tagRules];
                shortened_ = true;
                break;
            }
            const QUrl address = rule.role == Role::link ? QUrl(decoded(href).trimmed()) : QUrl();
            if (rule.role == Role::link && !isWebAddress(address)) {
                ++dropped_[&rule - tagRules];
                break;
            }
            openTextBlock();
            writePending();
            open(rule, 1, address);
            break;
        }
        case Role::lineBreak:
            if (inTextBlock()) {
                out_ += QLatin1String("<br />");
                blockHasText_ = false;
                pendingSpace_ = false;
                wordLength_ = 0;
                charge(ReleaseNotes::blockCost);
            }
            break;
        case Role::rule:
            closeBlockOfText();
            enterPendingItem();
            out_ += QLatin1String("<hr />");
            charge(ReleaseNotes::blockCost);
            break;
        case Role::row:
            closeBlockOfText();
            break;
        case Role::cell:
            pendingSeparator_ = true;
            break;
        case Role::boundary:
            closeBlockOfText();
            break;
        case Role::skipped:
            break;
        }
    }

    void end(const TagRule& rule)
    {
        switch (rule.role) {
        case Role::leaf:
            closeBlockOfText();
            break;
        case Role::container:
        case Role::inlineStyle:
        case Role::link: {
            if (int& dropped = dropped_[&rule - tagRules]; dropped > 0) {
                --dropped;
                break;
            }
            // The innermost open element of the same kind; an inline one only within its block.
            for (std::size_t k = open_.size(); k-- > 0;) {
                const TagRule& candidate = *open_[k].rule;
                if (std::string_view(candidate.output) == rule.output) {
                    closeTo(k);
                    break;
                }
                if (rule.role != Role::container && !isInline(candidate.role))
                    break;
            }
            break;
        }
        case Role::listItem:
            pendingItem_ = false;
            for (std::size_t k = open_.size(); k-- > 0 && open_[k].rule->role != Role::container;) {
                if (open_[k].rule->role == Role::listItem) {
                    closeTo(k);
                    break;
                }
            }
            break;
        case Role::row:
        case Role::boundary:
            closeBlockOfText();
            break;
        case Role::lineBreak:
        case Role::rule:
        case Role::cell:
        case Role::skipped:
            break;
        }
    }

    static bool isInline(Role role) { return role == Role::inlineStyle || role == Role::link; }

    // Text may go where the output stands: in a block of text or a list item.
    bool inTextBlock() const
    {
        if (open_.empty())
            return false;
        const Role role = open_.back().rule->role;
        return role == Role::leaf || role == Role::listItem || isInline(role);
    }

    // Whether the output stands straight in a list, where items go.
    bool inList() const
    {
        return !open_.empty() && open_.back().rule->role == Role::container && open_.back().rule->name != "blockquote";
    }

    void enterPendingItem()
    {
        if (pendingItem_ && inList())
            open(*findRule("li"), ReleaseNotes::blockCost);
        pendingItem_ = false;
    }

    void openTextBlock()
    {
        if (inTextBlock())
            return;
        if (pendingItem_ && inList())
            enterPendingItem();
        else
            open(*findRule("p"), ReleaseNotes::blockCost);
    }

    // Ends the block of text that is open. Text straight in a list item goes on after a line
    // break, if more follows in the same item.
    void closeBlockOfText()
    {
        while (!open_.empty() && (open_.back().rule->role == Role::leaf || isInline(open_.back().rule->role)))
            closeTo(open_.size() - 1);
        const bool breakItem = !open_.empty() && open_.back().rule->role == Role::listItem && blockHasText_;
        endOfBlock();
        pendingBreak_ = breakItem;
    }

    void endOfBlock()
    {
        wordLength_ = 0;
        blockHasText_ = false;
        pendingSpace_ = false;
        pendingSeparator_ = false;
        pendingBreak_ = false;
    }

    void open(const TagRule& rule, int cost, const QUrl& address = {})
    {
        out_ += u'<';
        out_ += QLatin1String(rule.output);
        if (!address.isEmpty()) {
            out_ += QLatin1String(" href=\"");
            out_ += address.toString(QUrl::FullyEncoded).toHtmlEscaped();
            out_ += u'"';
        }
        out_ += u'>';
        open_.push_back({&rule});
        if (rule.role == Role::container)
            ++containerDepth_;
        else if (isInline(rule.role))
            ++inlineDepth_;
        if (!isInline(rule.role))
            endOfBlock();
        charge(cost);
    }

    // Closes what is open down to depth elements.
    void closeTo(std::size_t depth)
    {
        while (open_.size() > depth) {
            const TagRule& rule = *open_.back().rule;
            out_ += QLatin1String("</");
            out_ += QLatin1String(rule.output);
            out_ += u'>';
            if (rule.role == Role::container) {
                --containerDepth_;
                pendingItem_ = false;
            } else if (isInline(rule.role)) {
                --inlineDepth_;
            } else if (rule.role == Role::leaf) {
                inPre_ = false;
            }
            if (!isInline(rule.role))
                endOfBlock();
            open_.pop_back();
        }
    }

    void charge(int cost)
    {
        length_ += cost;
        if (length_ >= ReleaseNotes::maximumLength)
            full_ = true;
    }

    QStringView in_;
    QString out_;
    std::vector<Open> open_; // outermost first; never deeper than the bounds allow
    std::array<int, std::size(tagRules)> dropped_{}; // start tags left out, by element, whose end tags are to be ignored
    int containerDepth_ = 0;
    int inlineDepth_ = 0;
    int length_ = 0;
    int wordLength_ = 0; // characters since a break opportunity
    bool inPre_ = false;
    bool blockHasText_ = false;
    bool pendingSpace_ = false;
    bool pendingSeparator_ = false;
    bool pendingBreak_ = false;
    bool pendingItem_ = false; // an item started and holds nothing yet
    bool full_ = false;
    bool shortened_ = false;
};

} // namespace

ReleaseNotes ReleaseNotes::fromDescription(const QString& description)
{
    if (Qt::mightBeRichText(description)) {
        Reducer reducer(description);
        QString html = reducer.run();
        return {Format::html, std::move(html), reducer.shortened()};
    }
    QString text;
    text.reserve(std::min<qsizetype>(description.size(), maximumLength) + 1);
    int length = 0;
    int wordLength = 0;
    for (const QChar c : description) {
        wordLength = c.isSpace() ? 0 : wordLength + 1;
        const bool breakWord = wordLength > longestWord && !c.isLowSurrogate();
        length += (c == u'\n' ? blockCost : 1) + (breakWord ? 1 : 0);
        if (length > maximumLength) {
            if (c.isLowSurrogate())
                text.chop(1); // not half a character
            return {Format::plainText, text + QStringLiteral("\u2026"), true};
        }
        if (breakWord) {
            text += zeroWidthSpace;
            wordLength = 1;
        }
        text += c;
    }
    return {Format::plainText, text, false};
}

} // namespace update
