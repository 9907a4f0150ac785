#pragma once

// What every page's layout must keep, at any scale the widget tests run at.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/controls.h"

// Every control on the sheet, at any depth, inside its parent, clear of its siblings, and
// wide enough for the longest text it shows: its caption, or the texts longest gives for it
// by name (a result's widest value, a button's caption once the book is copied, a list's
// entries). A label's text needs its width, a box's and a button's a few pixels more for
// the frame, a group's caption more, a closed list's its arrow too. A control in wordy
// (a note that wraps) is only placed; its caller checks its height.
void ExpectEveryControlStandsApartAndShowsItsTextWhole(
    const TWinControl &sheet, const std::map<std::string, std::vector<std::string>> &longest,
    const std::set<const TControl *> &wordy = {});
