#pragma once

// A box of several lines of text, the class library's TMemo: Enter starts a new line (it
// presses no button), a pasted text keeps its lines, and a vertical scroll bar shows when
// the text is taller than the box; long lines wrap at the box's width. Tab and Shift+Tab
// move the focus on, as from any box: a tab character is never typed into it. A label whose
// FocusControl is the memo names it for screen readers, as it names an edit box.
//
// The program sees the text with its lines joined by "\n", whatever the window system
// uses: a "\r\n" or a lone "\r" from the system (Windows' edit control, a pasted text) reads
// as "\n".
//
// A layout gives the text under "Lines", a list of texts, one for each line; "ReadOnly" as
// for TEdit.

#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"

class TMemo : public TWinControl {
  public:
    TMemo(TComponent *owner, TWinControl &parent);
    std::string ClassName() const override { return "TMemo"; }

    // What the box holds, its lines separated by "\n".
    std::string Text() const { return text_; }
    // Any of "\r\n", "\r" and "\n" starts a new line. Shows the start of the text.
    void SetText(const std::string &text);

    // The text's lines, without their line breaks. A line break at the very end of the text
    // starts no further line, so that "a\nb\n" is the two lines "a" and "b"; an empty text
    // has none.
    std::vector<std::string> Lines() const;
    // The lines joined by "\n"; Lines() gives them back as they were given.
    void SetLines(const std::vector<std::string> &lines);

    // The text, as for every control whose text is its caption.
    std::string Caption() const override { return Text(); }

    // A box the program writes and the user can only read, select and copy; it still
    // takes the focus.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

  protected:
    void ShowCaption(const std::string &caption) override { SetText(caption); }
    std::unique_ptr<backend::ControlPeer> MakePeer(backend::ControlPeer &parent) override;

  private:
    std::string text_;
    bool readOnly_ = false;
};
