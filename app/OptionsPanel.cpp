/*
 * Builds the options panel from one table, OptionRows, and keeps it in step with the game. The
 * constructor makes the labels and credits as children of the window; makeBoxes adds the boxes and
 * must run before toggle. A row's index in the table is also its index in labels_ and boxes_, and
 * this shared order ties a box to its label and its option. Clicks go out to the window's handlers
 * inside errors_.run, and the game's state comes back through showOptions.
 */
#include "app/OptionsPanel.h"

#include "ZorvelVersion.h"
#include "app/TMasterForm.h"
#include "app/WindowLayout.h"
#include "game/Game.h"

#include <algorithm>
#include <iterator>

namespace zorvel {
namespace {

// The panel's options, top first.
const OptionRow OptionRows[] = {
    {settings::GameOption::Autocollapse,
     "Autocollapse",
     {224, 58, 11, 11},
     "AutoCollapseLabel",
     {240, 57, 184, 13},
     "Autocollapse if mouse clicks elsewhere",
     "If this option is checked, Zorvel will collapse whenever the user clicks on another "
     "application, such as ChronX",
     &TMasterForm::AutoCollapseLabelClick},
    {settings::GameOption::Enhanced,
     "MVEnhanced",
     {224, 85, 11, 11},
     "EnhancedLabel",
     {240, 84, 125, 13},
     "Morvane enhanced mode",
     "Enables the display of basic card information - requires Morvane\n"
     "Shows each card's type and cost on the line under the lists, and the deck's types and "
     "costs at a glance. Needs the statistics file CardStat.Dat in Zorvel's folder or in its "
     "settings folder: without it the box cannot be checked.",
     &TMasterForm::EnhancedLabelClick},
    {settings::GameOption::TopDeck,
     "TopDeck",
     {240, 101, 11, 11},
     "TopdeckLabel",
     {256, 100, 122, 13},
     "Auto-draw top-deck cards",
     "Automatically starts top deck cards in the drawn list",
     &TMasterForm::TopdeckLabelClick},
    {settings::GameOption::PopupHelp,
     "PopupHelp",
     {224, 125, 11, 11},
     "PopupLabel",
     {240, 124, 92, 13},
     "Enable pop-up help",
     "Enables pop up help",
     &TMasterForm::PopupLabelClick},
    {settings::GameOption::OddsTurns,
     "OddsTurns",
     {224, 149, 11, 11},
     "OddsTurnsLabel",
     {240, 148, 150, 13},
     "Odds over the next turns",
     "Shows, for the card under the pointer, the chance of drawing it within the next turns",
     &TMasterForm::OddsTurnsLabelClick},
    {settings::GameOption::RestoreGame,
     "RestoreGame",
     {224, 173, 11, 11},
     "RestoreGameLabel",
     {240, 172, 170, 13},
     "Restore the last game at start",
     "Brings back the game in progress when Zorvel starts again",
     &TMasterForm::RestoreGameLabelClick},
};

constexpr const char* CreditsHint = "Double click here to go to Quillox Utilities homepage";

// Where the named family is not installed, the style hint has Qt look for another serif face. The
// size is in pixels, so it does not grow with the screen's resolution as a size in points would.
QFont creditsFont() {
    QFont font(QStringLiteral("Liberation Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(layout::CreditsFontPixels);
    return font;
}

// Only the text's colour role changes, in all colour groups at once, so the label looks the same
// whether the window is active or not.
void setLabelColour(QLabel* label, const QColor& colour) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

// The option's index in the table, and so in labels_ and boxes_: TopDeck, the third row, gives 2.
// The option must have a row; one without gives the table's length, which is no valid index.
std::size_t rowOf(settings::GameOption option) {
    const auto row = std::find_if(std::begin(OptionRows), std::end(OptionRows),
                                  [option](const OptionRow& row) { return row.option == option; });
    return std::size_t(row - std::begin(OptionRows));
}

} // namespace

OptionsPanel::OptionsPanel(TMasterForm& form, platform::ErrorReport& errors)
    : form_(form), errors_(errors) {
    auto label = [this](const char* name, const char* caption, const QRect& area,
                        const char* hint) {
        auto* control = layout::placed(new platform::Label(name, caption, &form_), area);
        control->setToolTip(hint);
        return control;
    };
    for (const OptionRow& row : OptionRows) {
        platform::Label* control = label(row.labelName, row.caption, row.labelPlace, row.hint);
        setLabelColour(control, layout::OptionLabelColour);
        // The handler's pointer is copied into the lambda, but the panel is held by `this`, so it
        // must live as long as its labels can be clicked.
        QObject::connect(
            control, &platform::Label::clicked, control,
            [this, click = row.labelClick] { errors_.run([&] { (form_.*click)(); }); });
        labels_.push_back(control);
    }

    // The version line must stay first: it alone is kept unwrapped below and fitted to its text by
    // fitLabelsToCaptions.
    credits_ = {label("Label1", "Zorvel Version " ZORVEL_VERSION, layout::Label1, CreditsHint),
                label("CreditsLabel",
                      "Written by Mara Quill and Tobias Vell, artwork by Ines Dorr. "
                      "quillox.example.com",
                      layout::CreditsLabel, CreditsHint),
                label("NoticeLabel",
                      "ChronX belongs to its publisher, all rights reserved. Zorvel is not a "
                      "product of that publisher, nor supported by it in any way.",
                      layout::NoticeLabel, CreditsHint)};
    for (platform::Label* credits : credits_) {
        credits->setFont(creditsFont());
        credits->setWordWrap(credits != credits_.front());
        credits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QObject::connect(credits, &platform::Label::doubleClicked, credits,
                         [this] { errors_.run([this] { form_.CreditsDblClick(); }); });
    }
}

// Call it once: it appends to boxes_, and a second run would make a second box for each option. It
// reads the captions from labels_, which the constructor has filled.
void OptionsPanel::makeBoxes() {
    for (std::size_t row = 0; row < std::size(OptionRows); ++row) {
        const OptionRow& option = OptionRows[row];
        auto* box = layout::placed(new platform::CheckBox(option.boxName, &form_), option.boxPlace);
        box->setChecked(settings::optionOf(settings::GameOptions{}, option.option));
        box->setToolTip(option.hint);
        // The caption stands in the label beside the box; assistive technology hears it as
        // the box's name.
        box->setAccessibleName(labels_[row]->text());
        box->setClickReaction([this, box, option = option.option] {
            errors_.run([&] { form_.OptionClick(option, box->isChecked()); });
        });
        boxes_.push_back(box);
    }
}

std::vector<QWidget*> OptionsPanel::boxes() const {
    return {boxes_.begin(), boxes_.end()};
}

// Each box is followed by its label, and the credits come last. The loop counts boxes, so before
// makeBoxes the list holds the credits alone.
std::vector<QWidget*> OptionsPanel::controls() const {
    std::vector<QWidget*> controls;
    for (std::size_t row = 0; row < boxes_.size(); ++row)
        controls.insert(controls.end(), {boxes_[row], labels_[row]});
    controls.insert(controls.end(), credits_.begin(), credits_.end());
    return controls;
}

void OptionsPanel::showOptions(const Game& game) {
    for (std::size_t row = 0; row < boxes_.size(); ++row) {
        const settings::GameOption option = OptionRows[row].option;
        boxes_[row]->setChecked(settings::optionOf(game.options(), option));
        // An option that is not available still shows the game's value. Its label is dimmed by
        // colour only and stays enabled, so it goes on taking clicks; toggle therefore asks the
        // box first.
        const bool available = game.optionAvailable(option);
        boxes_[row]->setEnabled(available);
        setLabelColour(labels_[row],
                       available ? layout::OptionLabelColour : layout::DimmedLabelColour);
    }
}

void OptionsPanel::toggle(settings::GameOption option) {
    platform::CheckBox* const box = boxes_[rowOf(option)];
    if (box->isEnabled())
        box->toggle();
}

// Each label keeps its place and takes its text's size instead of the layout's. The other credits
// wrap, so they keep the areas they were given.
void OptionsPanel::fitLabelsToCaptions() {
    for (QLabel* label : labels_)
        label->adjustSize();
    credits_.front()->adjustSize();
}

void OptionsPanel::setShown(bool shown, QWidget* focusTaker) {
    const std::vector<QWidget*> panel = controls();
    // The focus moves before the controls are hidden, because Qt would otherwise pass it to a
    // widget of its own choosing. `focusTaker` is used only here, when the panel closes with the
    // focus inside it.
    if (!shown && std::find(panel.begin(), panel.end(), form_.focusWidget()) != panel.end())
        focusTaker->setFocus();
    for (QWidget* control : panel)
        control->setVisible(shown);
}

} // namespace zorvel
