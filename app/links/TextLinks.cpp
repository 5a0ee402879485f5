/*
 * Makes addresses in text labels clickable. TextUtility finds addresses, rewrites text into the
 * label's markup, and turns a click position into a link and opens it. Two components keep a label
 * rewritten, one for plain text with addresses and one for text with url tags; they check the
 * label again each update and remember what they wrote, so their own output is not rewritten. A
 * third leaves the text alone and only handles clicks, with an optional analytics report.
 */
#include "app/links/TextLinks.h"

#include <cctype>
#include <cstring>

#include "app/links/DeepLinkUtility.h"
#include "app/pages/PageCanvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/l10n/LocalizationParamsProviders.h"
#include "platform/native/Native.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace korvan::app {
namespace Utils {
namespace {

constexpr std::string_view kOpenLiteral = "<noparse>";
constexpr std::string_view kCloseLiteral = "</noparse>";

// The prefix must be given in lower case, as only the text is lowered. `at` must not exceed the
// text's size, or the unsigned subtraction wraps round.
bool StartsWithIgnoringCase(std::string_view text, size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
    return true;
}

// Only ASCII blanks end an address; bytes of multi-byte UTF-8 characters match none of them and
// stay part of it.
bool IsBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Removes every literal-text tag, in any letter case (the label reads tags so), until none is left:
// removing one may join the pieces of another.
std::string WithoutLiteralTags(std::string_view text) {
    std::string out(text);
    for (bool removed = true; removed;) {
        removed = false;
        for (size_t i = 0; i < out.size();) {
            const size_t length = StartsWithIgnoringCase(out, i, kOpenLiteral)    ? kOpenLiteral.size()
                                  : StartsWithIgnoringCase(out, i, kCloseLiteral) ? kCloseLiteral.size()
                                                                                  : 0;
            if (length == 0) {
                ++i;
                continue;
            }
            // The index stays put, as the following text has moved up to it. A tag joined by the
            // removal can begin before the index, so only the next pass finds it. Passes end
            // because each one that removes something shortens the text.
            out.erase(i, length);
            removed = true;
        }
    }
    return out;
}

// A link id may hold no character that ends or opens a tag; escaped, the address stays the same.
std::string LinkId(std::string_view url) {
    std::string id;
    for (char c : url) {
        if (c == '"') id += "%22";
        else if (c == '<') id += "%3C";
        else if (c == '>') id += "%3E";
        else id += c;
    }
    return id;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, since an empty one is found at each position
    // without end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// Returns half-open byte ranges in ascending order that do not overlap. Each round looks for the
// next scheme, decides from the character before it how the address ends, and goes on from that
// end.
std::vector<TextUtility::Found> TextUtility::FindUrls(std::string_view text) {
    std::vector<Found> found;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = pos, scheme = 0;
        for (; start < text.size(); ++start) {
            // `scheme` doubles as the length of the matched prefix and as the sign that one was
            // found.
            if (StartsWithIgnoringCase(text, start, "https://")) scheme = 8;
            else if (StartsWithIgnoringCase(text, start, "http://")) scheme = 7;
            if (scheme) break;
        }
        if (!scheme) break;
        // An address right after an opening quote or bracket ends at its closing partner.
        std::string_view closing;
        if (start >= 1) {
            switch (text[start - 1]) {
                case '"': closing = "\""; break;
                case '\'': closing = "'"; break;
                case '{': closing = "}"; break;
                case '(': closing = ")"; break;
                case '[': closing = "]"; break;
                default: break;
            }
            // This quotation mark takes two bytes in UTF-8, so the switch on a single byte cannot
            // recognise it.
            if (start >= 2 && text.substr(start - 2, 2) == "\xC2\xAB") closing = "\xC2\xBB";
        }
        size_t end = start + scheme;
        if (!closing.empty()) {
            // Brackets opened inside the address are counted so that it may hold pairs. With "("
            // in front and "a_(b))" following, the first ")" only brings the depth from 1 to 0;
            // the second finds 0 and ends the address after "a_(b)".
            int depth = 0;
            for (; end < text.size() && !IsBreak(text[end]); ++end) {
                if (closing == ")") {
                    if (text[end] == '(') ++depth;
                    else if (text[end] == ')' && depth-- == 0) break;
                } else if (text.substr(end, closing.size()) == closing) {
                    break;
                }
            }
        } else {
            while (end < text.size() && !IsBreak(text[end])) ++end;
            // Takes off one sentence mark at most, so "a?!" keeps its "?". Addresses with an
            // opening partner in front skip this, and their closing mark alone bounds them.
            if (end > start + scheme && std::strchr(".,:!;?", text[end - 1])) --end;
        }
        // A scheme with nothing behind it is no address. `end` still lies past the scheme, so the
        // outer loop moves on.
        if (end > start + scheme) found.push_back({start, end});
        pos = end;
    }
    return found;
}

std::string TextUtility::FormatTextForClickableUrlSupport(std::string_view text) {
    // Literal tags in the input go first: a closing one would end the literal section opened here
    // and let the label read the rest as markup. The ranges found below count in this cleaned
    // text, not in the argument.
    const std::string clean = WithoutLiteralTags(text);
    std::string out(kOpenLiteral);
    size_t copied = 0;
    for (const Found& url : FindUrls(clean)) {
        const std::string_view address = std::string_view(clean).substr(url.start, url.end - url.start);
        // The plain text before an address goes into the literal section that is open at this
        // point; each round closes that section and opens a new one for what follows.
        out.append(clean, copied, url.start - copied);
        // The shown address stays literal too, so markup in it is shown, not read.
        out += "</noparse><color=";
        out += LINK_COLOR;
        out += "><link=\"" + LinkId(address) + "\"><noparse>";
        out += address;
        out += "</noparse></link></color><noparse>";
        copied = url.end;
    }
    out.append(clean, copied);
    out += kCloseLiteral;
    return out;
}

std::string TextUtility::ReformatUrlTags(std::string_view text) {
    std::string out(text);
    // What follows the equals sign is left untouched and so becomes the link's id. The result
    // holds no url tags, so a second run changes nothing.
    ReplaceAll(out, "<url=", std::string("<color=") + std::string(LINK_COLOR) + "><link=");
    ReplaceAll(out, "</url>", "</color></link>");
    return out;
}

std::optional<std::string> TextUtility::GetClickedUrlFromText(const ui::Text& label, Vector2 screenPosition) {
    // The screen position is used as a world position at depth 0, which fits labels whose canvas
    // lays world units on screen pixels.
    const Vector3 local = label.GetTransform().InverseTransformPoint(Vector3(screenPosition.x, screenPosition.y, 0.0f));
    return label.LinkAt(Vector2(local.x, local.y));
}

void TextUtility::OpenClickedUrlFromText(const std::optional<std::string>& link) {
    if (!link || link->empty()) return;
    std::string url = *link;
    if (url.size() >= 4 && url.starts_with("{[") && url.ends_with("]}")) {
        // A link may name a parameter in place of an address: "{[help]}" has 8 characters, and 4
        // of them from index 2 give "help". Without a value the text stays as it was. This runs
        // before the scheme test, so the value may itself be one of the app's links.
        if (auto value = l10n::LocalizationParamsProviders::GetParameterValue(url.substr(2, url.size() - 4)))
            url = std::move(*value);
    }
    if (DeepLinkUtility::IsDeepLink(url))
        DeepLinkUtility::TriggerDeepLink(std::move(url));
    else
        native::Native::Urls().OpenUrl(url);
}

}  // namespace Utils

namespace {

ui::Text* LabelOf(engine::Ref<engine::Component>& label, engine::Component& owner) {
    // Looked up at first use and again while no label is held, so callers need not wait for Awake;
    // they do have to expect null.
    if (!label) label = owner.GetGameObject().GetComponent<ui::Text>();
    return dynamic_cast<ui::Text*>(label.Get());
}

void Prepare(ui::Text& label) {
    // Rich text has the label read the inserted tags, and being a raycast target lets pointer
    // clicks reach it.
    label.SetRichText(true);
    label.SetRaycastTarget(true);
}

}  // namespace

TextClickableUrlSupport::TextClickableUrlSupport(ObservableCanvas* canvas) : canvas_(canvas) {}

void TextClickableUrlSupport::Awake() {
    if (auto* label = LabelOf(label_, *this)) Prepare(*label);
    // Without an ObservableCanvas `shown_` stays empty, and Refresh then works regardless of
    // visibility.
    if (auto* canvas = dynamic_cast<ObservableCanvas*>(canvas_.Get())) shown_ = canvas->IsEnabled();
    Refresh();
}

void TextClickableUrlSupport::OnEnable() { Refresh(); }
void TextClickableUrlSupport::Update() { Refresh(); }

void TextClickableUrlSupport::Refresh() {
    // Rewriting waits while the canvas is off or has not reported yet. Update asks again, so the
    // text is caught up once the canvas is on.
    if (shown_ && !(shown_->HasValue() && shown_->Value())) return;
    auto* label = LabelOf(label_, *this);
    // Equal text is this component's own output. Formatting it again would strip the literal tags
    // and show the colour and link tags as plain text; a different text means someone has set a
    // new one.
    if (!label || label->GetText() == lastWritten_) return;
    lastWritten_ = Utils::TextUtility::FormatTextForClickableUrlSupport(label->GetText());
    label->SetText(lastWritten_);
}

void TextClickableUrlSupport::OnPointerClick(ui::PointerEventData& data) {
    if (auto* label = LabelOf(label_, *this))
        Utils::TextUtility::OpenClickedUrlFromText(Utils::TextUtility::GetClickedUrlFromText(*label, data.position));
}

void TextUrlTagSupport::Awake() {
    if (auto* label = LabelOf(label_, *this)) Prepare(*label);
    Refresh();
}

void TextUrlTagSupport::OnEnable() { Refresh(); }
void TextUrlTagSupport::Update() { Refresh(); }

void TextUrlTagSupport::Refresh() {
    auto* label = LabelOf(label_, *this);
    if (!label || label->GetText() == lastWritten_) return;
    lastWritten_ = Utils::TextUtility::ReformatUrlTags(label->GetText());
    label->SetText(lastWritten_);
}

TextLinkClickHandler::TextLinkClickHandler(std::string analyticsEventValue)
    : analyticsEventValue_(std::move(analyticsEventValue)) {}

// The reporter is optional: where none is bound, clicks still open links and only the report is
// left out.
void TextLinkClickHandler::Construct(di::InjectContext& context) { analytics_ = context.TryResolve<IAnalyticsReporter>(); }

void TextLinkClickHandler::Awake() {
    // Fetched once, so the label has to be on the object before Awake; one added later is not
    // picked up.
    text_ = GetGameObject().GetComponent<ui::Text>();
    if (!text_) Log::Error("TextLinkClickHandler on {} needs a text label; its clicks are not handled", GetGameObject().Name());
}

void TextLinkClickHandler::OnPointerClick(ui::PointerEventData& data) {
    auto* label = dynamic_cast<ui::Text*>(text_.Get());
    if (!label) return;
    // An empty value turns reporting off. The report comes before the link lookup, so a click on
    // the label counts even when no link lies under it.
    if (!analyticsEventValue_.empty() && analytics_)
        analytics_->ReportEvent("TextLink", {AnalyticsParameter::FromString("Value", analyticsEventValue_)});
    Utils::TextUtility::OpenClickedUrlFromText(Utils::TextUtility::GetClickedUrlFromText(*label, data.position));
}

}  // namespace korvan::app
