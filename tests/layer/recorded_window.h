#pragma once

// The calculator's window on the recording backend, shown as the program starts, and used
// as a user uses it: typing puts a text into a box's peer, as a keyboard would, and the
// peer tells the layer; a click goes through the button's peer into the layer's event
// dispatch. What the program shows comes back from the peers, the
// message boxes and the clipboard that the backend recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/recording/recording_backend.h"
#include "ui/main_form.h"

class RecordedWindow : public testing::Test {
  protected:
    void SetUp() override {
        Application->SetTitle("避雷针计算");
        recording::Reset();
        form = std::make_unique<TForm1>(nullptr);
        form->Show();
    }

    static void type(TEdit *box, const std::string &text) {
        recording::Peer &peer = recording::PeerOf(box->Peer());
        peer.caption = text;
        peer.onTextChanged(text);
    }

    // Shows the page as a user does, clicking its tab; its controls are made the first time.
    void showPage(const TTabSheet &sheet) {
        recording::ChoosePage(form->PageControl1->Peer(), sheet.PageIndex());
    }

    // The message boxes the click brought up.
    static std::vector<recording::Box> click(TButton *button) {
        const std::size_t before = recording::Boxes().size();
        recording::Click(button->Peer());
        return {recording::Boxes().begin() + static_cast<std::ptrdiff_t>(before),
                recording::Boxes().end()};
    }

    std::unique_ptr<TForm1> form;
};
