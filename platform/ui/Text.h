#pragma once
// Text: a label drawn from the glyph atlas, laid out in its rectangle.

#include <optional>
#include <string>

#include "platform/text/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace korvan::ui {

// A label. Its text may hold rich-text tags (RichText); it arrives in display order (right-to-
// left texts already fixed) and is never reordered. Glyphs are rasterised at the font size times
// the canvas's pixel scale. Layout results are kept until the text, a setting or the rectangle
// changes.
class Text : public Graphic {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    // A family name of text::Fonts; empty: the default family.
    const std::string& Font() const { return font_; }
    void SetFont(std::string family);
    float FontSize() const { return settings_.fontSize; }
    void SetFontSize(float size);
    bool RichText() const { return settings_.richText; }
    void SetRichText(bool rich);
    text::HorizontalAlignment Horizontal() const { return settings_.horizontal; }
    text::VerticalAlignment Vertical() const { return settings_.vertical; }
    void SetAlignment(text::HorizontalAlignment horizontal, text::VerticalAlignment vertical);
    bool Wrap() const { return settings_.wrap; }
    void SetWrap(bool wrap);
    text::TextOverflow Overflow() const { return settings_.overflow; }
    void SetOverflow(text::TextOverflow overflow);
    float LineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float spacing);
    text::TextMargins Margins() const { return settings_.margins; }
    void SetMargins(text::TextMargins margins);

    // The layout in the current rectangle.
    const text::TextLayout& Layout() const;
    // The link under a point of the object's own space (RectTransform units), if any.
    std::optional<std::string> LinkAt(Vector2 localPoint) const;

    void Populate(MeshSink& sink, const Rect& rect, Color32 color) const override;
    float PreferredWidth() const override;
    // At the rectangle's current width.
    float PreferredHeight() const override;
    float PreferredHeightAt(float width) const;

private:
    text::TextLayoutSettings Settings(float width, float height) const;
    void Changed();

    std::string text_;
    std::string font_;
    text::TextLayoutSettings settings_;
    mutable std::optional<text::TextLayout> layout_;
    mutable Vector2 layoutSize_{-1.0f};
    // Preferred sizes until the text or a setting changes (the height for one width).
    mutable std::optional<float> preferredWidth_;
    mutable std::optional<std::pair<float, float>> preferredHeight_;
};

}  // namespace korvan::ui
