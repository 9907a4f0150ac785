#include "page_fit.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

#include "platform/combo_box.h"
#include "platform/qt/qt_test_access.h"

namespace {

void collect(const TWinControl &parent, std::vector<const TControl *> &controls) {
    for (const TControl *child : parent.Controls()) {
        controls.push_back(child);
        if (const auto *container = dynamic_cast<const TWinControl *>(child))
            collect(*container, controls);
    }
}

} // namespace

void ExpectEveryControlStandsApartAndShowsItsTextWhole(
    const TWinControl &sheet, const std::map<std::string, std::vector<std::string>> &longest,
    const std::set<const TControl *> &wordy) {
    std::vector<const TControl *> controls;
    collect(sheet, controls);
    ASSERT_GT(controls.size(), 20u);
    for (const TControl *control : controls) {
        const QWidget *widget = QtWidget(*control);
        const QRect place = widget->geometry();
        EXPECT_TRUE(widget->parentWidget()->rect().contains(place))
            << control->Name << " leaves its parent";
        for (const TControl *other : controls) {
            if (other != control && other->Parent() == control->Parent()) {
                EXPECT_FALSE(place.intersects(QtWidget(*other)->geometry()))
                    << control->Name << " and " << other->Name << " overlap";
            }
        }
        if (wordy.count(control))
            continue;
        std::vector<std::string> texts{control->Caption()};
        if (const auto found = longest.find(control->Name); found != longest.end())
            texts = found->second;
        const bool label = dynamic_cast<const TLabel *>(control) != nullptr;
        const bool group = dynamic_cast<const TGroupBox *>(control) != nullptr;
        const bool list = dynamic_cast<const TComboBox *>(control) != nullptr;
        if (!label && !group && !list && !dynamic_cast<const TEdit *>(control) &&
            !dynamic_cast<const TButton *>(control))
            continue;
        for (const std::string &text : texts) {
            // A closed list's frame and arrow take about a line's height.
            const int needed = QFontMetrics(widget->font()).horizontalAdvance(
                                   QString::fromStdString(text)) +
                               (label ? 0 : group ? 16 : list ? widget->height() + 8 : 8);
            EXPECT_LE(needed, place.width())
                << control->Name << " cuts " << text << " (" << needed << ")";
        }
    }
}
