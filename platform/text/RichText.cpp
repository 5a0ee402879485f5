/*
 * Turns a label's tagged text into a list of styled runs. A scanner walks the decoded text, hands
 * the plain stretches between tags to a parser object in order, and lets the tags it can read
 * change that parser's current style. A new text run starts only when text follows a style change,
 * so the order of calls is fixed: the text before a tag goes in first, then the tag is applied.
 * What cannot be read or applied as a tag goes in as text.
 */
#include "platform/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/l10n/Unicode.h"

namespace korvan::text {
namespace {

// The style in force at one point of the text. Colour and alpha stay apart so that closing one
// does not disturb the other.
struct Style {
    bool bold = false;
    std::optional<uint32_t> color;
    std::optional<uint8_t> alpha;
    int link = -1;
    float indent = 0;
};

enum class TagKind { B, Color, Alpha, Link, LineIndent, Br, Noparse };

struct Tag {
    TagKind kind;
    bool closing = false;
    std::u32string value;
};

// Compares without regard to ASCII letter case; `b` must already be lower case. The test against
// 127 comes first, so tolower only sees values it is defined for.
bool Iequals(std::u32string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] > 127 || std::tolower(static_cast<int>(a[i])) != b[i]) return false;
    return true;
}

// Gives 0 for no digits and loses the high bits past eight, so callers check the length first.
std::optional<uint32_t> Hex(std::u32string_view digits) {
    uint32_t value = 0;
    for (char32_t c : digits) {
        int d;
        if (c >= '0' && c <= '9') d = static_cast<int>(c - '0');
        else if (c >= 'a' && c <= 'f') d = static_cast<int>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = static_cast<int>(c - 'A' + 10);
        else return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return value;
}

std::u32string Unquote(std::u32string_view value) {
    if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\'')))
        return std::u32string(value.substr(1, value.size() - 2));
    return std::u32string(value);
}

// Reads the tag whose '<' is at `at`; none when it is not a tag we know in a form we accept.
std::optional<Tag> ReadTag(std::u32string_view text, size_t at, size_t& end) {
    const size_t close = text.find(U'>', at + 1);
    if (close == std::u32string_view::npos) return std::nullopt;
    const size_t nextOpen = text.find(U'<', at + 1);
    // Another '<' before the '>' means this one is plain text: in "a < b <b>" the first is refused
    // and the second is read as the tag. With no further '<', npos is larger than `close` and
    // passes.
    if (nextOpen < close) return std::nullopt;
    std::u32string_view body = text.substr(at + 1, close - at - 1);
    Tag tag{TagKind::B, false, {}};
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::u32string_view name = body, value;
    const size_t equals = body.find(U'=');
    if (equals != std::u32string_view::npos) {
        name = body.substr(0, equals);
        value = body.substr(equals + 1);
    }
    const bool hasValue = equals != std::u32string_view::npos;
    if (Iequals(name, "b")) tag.kind = TagKind::B;
    else if (Iequals(name, "color")) tag.kind = TagKind::Color;
    else if (Iequals(name, "alpha")) tag.kind = TagKind::Alpha;
    else if (Iequals(name, "link")) tag.kind = TagKind::Link;
    else if (Iequals(name, "line-indent")) tag.kind = TagKind::LineIndent;
    else if (Iequals(name, "br")) tag.kind = TagKind::Br;
    else if (Iequals(name, "noparse")) tag.kind = TagKind::Noparse;
    else return std::nullopt;

    const bool takesValue = tag.kind == TagKind::Color || tag.kind == TagKind::Alpha || tag.kind == TagKind::Link ||
                            tag.kind == TagKind::LineIndent;
    if (tag.closing || !takesValue) {
        if (hasValue) return std::nullopt;
        if (tag.closing && tag.kind == TagKind::Br) return std::nullopt;
    } else {
        if (!hasValue) return std::nullopt;
        tag.value = Unquote(value);
    }
    end = close + 1;
    return tag;
}

// Collects runs under a current style. Opening a tag saves the whole style on a stack; closing one
// puts back just the field that tag set, so tags may close in any order: after
// <b><color=#FF0000>x</b> the red stays until </color>.
class Parser {
public:
    RichText result;

    void Text(std::u32string_view text) {
        if (text.empty()) return;
        TextRun& run = Current();
        run.text.append(text);
    }
    void Space(float pixels) {
        TextRun run = Styled();
        run.space = pixels;
        result.runs.push_back(std::move(run));
        fresh_ = true;
    }
    // Only marks that the next text needs a run of its own. With no text in between, as in
    // <b></b>, no empty run is made.
    void Restyle() { fresh_ = true; }

    // Applies `tag`; false when it cannot (a bad value or nothing open to close).
    bool Apply(const Tag& tag) {
        auto closeLast = [&](TagKind kind, auto restore) {
            // Searches from the innermost tag outwards, so closing a nested tag of the same kind
            // goes back to the value around it.
            for (size_t i = open_.size(); i-- > 0;)
                if (open_[i].kind == kind) {
                    restore(open_[i].saved);
                    open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
                    Restyle();
                    return true;
                }
            return false;
        };
        if (tag.closing) {
            switch (tag.kind) {
                case TagKind::B: return closeLast(tag.kind, [&](const Style& s) { style_.bold = s.bold; });
                case TagKind::Color: return closeLast(tag.kind, [&](const Style& s) { style_.color = s.color; });
                case TagKind::Alpha: return closeLast(tag.kind, [&](const Style& s) { style_.alpha = s.alpha; });
                case TagKind::Link: return closeLast(tag.kind, [&](const Style& s) { style_.link = s.link; });
                case TagKind::LineIndent: return closeLast(tag.kind, [&](const Style& s) { style_.indent = s.indent; });
                default: return false;
            }
        }
        // The cases below return false before they touch style_ or the stack, so a refused tag
        // leaves no trace.
        Style saved = style_;
        switch (tag.kind) {
            case TagKind::B: style_.bold = true; break;
            case TagKind::Color: {
                const std::u32string& v = tag.value;
                // At most eight digits follow the '#', so Hex cannot overflow. #FF8000 has seven
                // characters and is made opaque: 0xFF8000FF.
                if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
                auto hex = Hex(std::u32string_view(v).substr(1));
                if (!hex) return false;
                style_.color = v.size() == 7 ? (*hex << 8) | 0xFFu : *hex;
                break;
            }
            case TagKind::Alpha: {
                const std::u32string& v = tag.value;
                if (v.size() != 3 || v[0] != '#') return false;
                auto hex = Hex(std::u32string_view(v).substr(1));
                if (!hex) return false;
                style_.alpha = static_cast<uint8_t>(*hex);
                break;
            }
            case TagKind::Link: {
                // Ids are not merged: a repeated id gets a new entry, so two links with one id
                // have different indices.
                result.links.push_back(l10n::Utf32ToUtf8(tag.value));
                style_.link = static_cast<int>(result.links.size()) - 1;
                break;
            }
            case TagKind::LineIndent: {
                std::u32string v = tag.value;
                if (v.size() > 2 && Iequals(std::u32string_view(v).substr(v.size() - 2), "px")) v.resize(v.size() - 2);
                std::string digits = l10n::Utf32ToUtf8(v);
                float pixels = 0;
                // from_chars ignores the locale and stops at the first character it cannot use,
                // hence the check that it reached the end: "12em" is refused.
                auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pixels);
                if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty() || pixels < 0 ||
                    pixels > 1e5f)
                    return false;
                // The gap made below indents the line the tag stands on; the indent kept in the
                // style is for lines that begin later inside the span. It is set first because
                // Space copies the current style into its run.
                style_.indent = pixels;
                open_.push_back({tag.kind, saved});
                Restyle();
                Space(pixels);
                return true;
            }
            default: return false;
        }
        open_.push_back({tag.kind, saved});
        Restyle();
        return true;
    }

private:
    TextRun Styled() const {
        TextRun run;
        run.bold = style_.bold;
        run.color = style_.color;
        run.alpha = style_.alpha;
        run.link = style_.link;
        run.indent = style_.indent;
        return run;
    }
    TextRun& Current() {
        if (fresh_ || result.runs.empty()) {
            result.runs.push_back(Styled());
            fresh_ = false;
        }
        return result.runs.back();
    }

    struct Open {
        TagKind kind;
        Style saved;
    };
    Style style_;
    std::vector<Open> open_;
    bool fresh_ = true;
};

}  // namespace

std::u32string RichText::PlainText() const {
    std::u32string text;
    for (auto& run : runs) text += run.text;
    return text;
}

RichText ParseRichText(std::string_view utf8, bool richText) {
    std::u32string text = l10n::Utf8ToUtf32(utf8);
    Parser parser;
    if (!richText || text.find(U'<') == std::u32string::npos) {
        // No tags: the whole text is one run in the label's style.
        if (!text.empty()) {
            TextRun run;
            run.text = std::move(text);
            parser.result.runs.push_back(std::move(run));
        }
        return std::move(parser.result);
    }
    size_t i = 0;
    // Start of the text not yet handed to the parser. For "a<b>c" it is 0 until the tag at 1 is
    // read, then 4, and the call after the loop adds "c".
    size_t plainFrom = 0;
    while (i < text.size()) {
        if (text[i] != U'<') {
            ++i;
            continue;
        }
        size_t end = 0;
        auto tag = ReadTag(text, i, end);
        if (!tag) {
            ++i;  // drawn as typed
            continue;
        }
        if (tag->kind == TagKind::Noparse && tag->closing) {
            ++i;  // a stray </noparse> is text
            continue;
        }
        // Everything up to the tag is text in the style before it.
        parser.Text(std::u32string_view(text).substr(plainFrom, i - plainFrom));
        if (tag->kind == TagKind::Noparse) {
            constexpr size_t closeLength = 10;  // "</noparse>"
            size_t stop = end;
            while (stop < text.size() && !Iequals(std::u32string_view(text).substr(stop, closeLength), "</noparse>"))
                ++stop;
            parser.Text(std::u32string_view(text).substr(end, stop - end));
            // An unclosed <noparse> leaves `stop` at the end of the text; without the limit, the
            // later substr would start past the end and throw.
            i = plainFrom = std::min(text.size(), stop + closeLength);
            continue;
        }
        if (tag->kind == TagKind::Br) {
            parser.Text(U"\n");
        } else if (!parser.Apply(*tag)) {
            // A well-formed tag that cannot be applied, such as </b> with no bold open, is added
            // as typed in the unchanged style.
            parser.Text(std::u32string_view(text).substr(i, end - i));
        }
        i = plainFrom = end;
    }
    parser.Text(std::u32string_view(text).substr(plainFrom));
    return std::move(parser.result);
}

}  // namespace korvan::text
