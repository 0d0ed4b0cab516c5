// TextInputField: a one-line text input with a caret.
//
// The front end feeds typing through the UiSystem to the focused field (a press on the field
// focuses it; a press elsewhere, Enter, or endEdit() ends the edit). Edits are refused while
// the field is not interactable, switched off or inactive. Typed text is UTF-8: invalid
// sequences, control characters and line breaks are dropped, so the text stays one valid
// line. The caret is a byte offset that always sits on a character boundary.
// Events: onValueChanged with the new text after every change (setText included, when the text
// differs); onEndEdit with the text when an edit ends. Listeners: see UiEvent.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class TextInputField : public UiControl {
  public:
    TextInputField() = default;
    // A copy is not focused.
    TextInputField(const TextInputField& other);

    const std::string& text() const { return text_; }
    // Replaces the text as given (no filtering) and puts the caret at its end.
    void setText(std::string_view text);
    int caret() const { return caret_; }
    bool focused() const { return focused_; }

    // Inserts at the caret; returns whether anything was inserted.
    bool insertText(std::string_view utf8);
    // Removes the character before the caret.
    bool backspace();
    // Moves the caret by characters (negative: left), within the text.
    void moveCaret(int characters);
    void focus();
    // Ends the edit: unfocuses and runs onEndEdit with the text.
    void endEdit();

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    // Most characters the text may hold; 0 or less: no limit.
    int characterLimit = 0;
    std::string placeholder;
    Color color{1, 1, 1, 1};
    Color textColor{0, 0, 0, 1};
    float textSize = 48;

  protected:
    void onDisable() override;

  private:
    bool editable() const;
    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
};

}  // namespace engine
