#pragma once

#include "platform/CheckBox.h"
#include "platform/ErrorReport.h"
#include "platform/Label.h"
#include "settings/GameOptions.h"

#include <QRect>

#include <vector>

namespace zorvel {

class Game;
class TMasterForm;

// One option of the panel, everything the panel makes of it: its box and its label (named as
// in the window's layout, where they stand), the label's caption, which assistive technology
// also hears as the box's name, the hint of both, and the window's handler of a click on the
// label.
struct OptionRow {
    settings::GameOption option;
    const char* boxName;
    QRect boxPlace;
    const char* labelName;
    QRect labelPlace;
    const char* caption;
    const char* hint;
    void (TMasterForm::*labelClick)();
};

// The options panel of the window's options state: a box and a label for each row of its
// table, and the credits. Its controls are the window's own children, made when the window
// first needs them and hidden while the panel is closed.
class OptionsPanel {
public:
    // The labels and the credits; the boxes follow the lists among the window's children
    // (`makeBoxes`), in the order assistive technology has always walked them.
    OptionsPanel(TMasterForm& form, platform::ErrorReport& errors);
    void makeBoxes();

    // The boxes in the table's order: the keyboard's order through the panel.
    std::vector<QWidget*> boxes() const;
    // Every control of the panel.
    std::vector<QWidget*> controls() const;

    // Each box as the game's option stands, enabled (and its label bright) where the rules let
    // it be switched on.
    void showOptions(const Game& game);
    // A click on an option's label: its box changes, where it is enabled.
    void toggle(settings::GameOption option);
    // Labels are as wide as their captions. Measuring text loads the text engine, which the
    // collapsed window never needs, so they are measured when the panel first shows them.
    void fitLabelsToCaptions();
    // Shown only in the options state: hidden, neither the keyboard nor a screen reader's
    // object navigation reaches the controls, and a box that had the focus hands it to
    // `focusTaker`.
    void setShown(bool shown, QWidget* focusTaker);

private:
    TMasterForm& form_;
    platform::ErrorReport& errors_;
    std::vector<platform::Label*> labels_;
    std::vector<platform::CheckBox*> boxes_;
    std::vector<platform::Label*> credits_;
};

} // namespace zorvel
