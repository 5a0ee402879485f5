#pragma once
// The Arabic letter shaper: turns Arabic letters into their contextual presentation forms
// (isolated, initial, medial, final; lam-alef ligatures) and brings a line into display order.
// Pure functions on fribidi, any thread.

#include <string>
#include <string_view>

namespace korvan::l10n {

struct ArabicShaperOptions {
    // Remove the Arabic combining marks (harakat such as fatha U+064E, shadda U+0651, the
    // superscript alef U+0670 and the Quranic marks) before shaping; letters join across them.
    bool DropDiacritics = false;
    // Keep the digits 0-9 as they are; when false they become Arabic-Indic digits U+0660-U+0669.
    bool KeepWesternDigits = true;
};

// Shapes `text` (UTF-8) and returns it in logical order: the characters stay in reading order,
// each Arabic letter replaced by its presentation form from U+FB50-U+FDFF / U+FE70-U+FEFF
// according to its neighbours. A lam followed by an alef becomes one ligature character.
std::string ShapeArabic(std::string_view text, const ArabicShaperOptions& options = {});

// Shapes `text` (UTF-8) and returns it in display order for a right-to-left paragraph: the
// characters in the order a left-to-right text renderer must draw them, from left to right.
// Arabic runs are therefore reversed, while embedded runs of Latin letters and numbers keep
// their reading order and sit where the bidirectional algorithm places them (the first run of
// the line at the right end); brackets and other mirrored characters inside right-to-left runs
// are replaced by their mirror images; combining marks stay after their base letter.
// Each line is ordered on its own: the text is cut at "\n", "\r" and "\r\n", which are kept in
// place. Invalid UTF-8 bytes become U+FFFD.
std::string ReshapeForDisplay(std::string_view text, const ArabicShaperOptions& options = {});

}  // namespace korvan::l10n
