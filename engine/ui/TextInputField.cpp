/*
 * Edits one UTF-8 string at a byte caret. Typed input passes through filtered(), which relies on
 * sequenceLength() to keep whole characters, before insertText() splices it in; backspace() and
 * moveCaret() step over continuation bytes to land on character starts. Text and caret are both
 * updated before the change listeners run, so these see a matching pair.
 */
#include "engine/ui/TextInputField.h"

#include <cstdint>

namespace engine {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not one (overlong
// forms, surrogates and values above U+10FFFF included).
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    // Plain char may be signed; unsigned bytes keep sign extension out of the mask tests and the
    // decoded value.
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    std::uint8_t b = byte(i);
    std::size_t n;
    std::uint32_t cp;
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0)
        n = 2, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0)
        n = 3, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0)
        n = 4, cp = b & 0x07;
    else
        return 0;
    // Checked before the loop reads on, so a sequence cut off at the end of the input is refused
    // without reading past it.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest code point for each length, indexed by n: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Valid, printable characters of `in`, at most `room` of them.
std::string filtered(std::string_view in, int room) {
    std::string out;
    for (std::size_t i = 0; i < in.size() && room != 0;) {
        std::size_t n = sequenceLength(in, i);
        if (n == 0) {
            // Only one byte is skipped, so a stray E2 before an "A" is dropped and the "A" is
            // kept.
            ++i;
            continue;
        }
        auto b = static_cast<std::uint8_t>(in[i]);
        bool control = n == 1 && (b < 0x20 || b == 0x7F);
        if (!control) {
            out.append(in.substr(i, n));
            --room;
        }
        i += n;
    }
    return out;
}

int characterCount(std::string_view s) {
    int count = 0;
    for (char c : s)
        if ((static_cast<std::uint8_t>(c) & 0xC0) != 0x80) ++count;
    return count;
}

bool continuation(char c) {
    return (static_cast<std::uint8_t>(c) & 0xC0) == 0x80;
}

}  // namespace

// focused_ is absent from the list and so starts false; a new member must be added here, or copies
// get its default.
TextInputField::TextInputField(const TextInputField& other)
    : UiControl(other),
      onValueChanged(other.onValueChanged),
      onEndEdit(other.onEndEdit),
      characterLimit(other.characterLimit),
      placeholder(other.placeholder),
      color(other.color),
      textColor(other.textColor),
      textSize(other.textSize),
      text_(other.text_),
      caret_(other.caret_) {}

bool TextInputField::editable() const {
    return interactable && isActiveAndEnabled();
}

void TextInputField::setText(std::string_view text) {
    bool changed = text != text_;
    // The temporary string is built first, so `text` may be a view into text_ itself.
    text_ = std::string(text);
    caret_ = static_cast<int>(text_.size());
    if (changed) onValueChanged.invoke(text_);
}

bool TextInputField::insertText(std::string_view utf8) {
    if (!editable()) return false;
    // -1: no limit; a full field takes nothing.
    int room = characterLimit > 0 ? characterLimit - characterCount(text_) : -1;
    if (room == 0 || room < -1) return false;
    std::string add = filtered(utf8, room);
    if (add.empty()) return false;
    text_.insert(static_cast<std::size_t>(caret_), add);
    caret_ += static_cast<int>(add.size());
    onValueChanged.invoke(text_);
    return true;
}

bool TextInputField::backspace() {
    if (!editable() || caret_ == 0) return false;
    // With the caret at 4, after "a" and a three-byte character, start goes from 3 back to 1 and
    // three bytes are erased.
    int start = caret_ - 1;
    while (start > 0 && continuation(text_[static_cast<std::size_t>(start)])) --start;
    text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(caret_ - start));
    caret_ = start;
    onValueChanged.invoke(text_);
    return true;
}

void TextInputField::moveCaret(int characters) {
    int size = static_cast<int>(text_.size());
    for (; characters < 0 && caret_ > 0; ++characters) {
        --caret_;
        while (caret_ > 0 && continuation(text_[static_cast<std::size_t>(caret_)])) --caret_;
    }
    for (; characters > 0 && caret_ < size; --characters) {
        ++caret_;
        while (caret_ < size && continuation(text_[static_cast<std::size_t>(caret_)])) ++caret_;
    }
}

void TextInputField::focus() {
    if (editable()) focused_ = true;
}

void TextInputField::endEdit() {
    // Cleared before the listeners run: if one of them disables the field, onDisable() finds no
    // edit to end and onEndEdit does not run twice.
    focused_ = false;
    onEndEdit.invoke(text_);
}

void TextInputField::onDisable() {
    // A field that disappears mid-edit ends it, as a press elsewhere would.
    if (focused_) endEdit();
}

}  // namespace engine
