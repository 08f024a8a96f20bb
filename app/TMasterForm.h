#pragma once

#include "app/CardLists.h"
#include "app/FormServices.h"
#include "app/OptionsPanel.h"
#include "app/TrackerPlace.h"
#include "app/WindowSkin.h"
#include "game/Game.h"
#include "platform/ErrorReport.h"
#include "platform/HintSwitch.h"
#include "platform/PictureButton.h"
#include "platform/RowListBox.h"
#include "services/BusyPointer.h"
#include "services/Services.h"
#include "skin/WindowStates.h"

#include <QAction>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvel {

// The one window: a frameless, skinned tracker of the deck that stays above other windows.
// Every handler is named after its control and event and runs behind the error report.
class TMasterForm : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* HomepageAddress = "https://quillox.example.com/zorvel/";
    static constexpr const char* HelpTopic = "IDH_110";

    // `executablePath` is the running program's full path; its folder holds the settings and
    // the statistics file. `helpFile` is the fixed path of "Zorvel.hlp".
    TMasterForm(FormServices services, const std::string& executablePath, std::string helpFile);
    // A sans face 11 pixels high: the font of the window and of every control in it.
    static QFont windowFont();
    ~TMasterForm() override;

    bool isCollapsed() const { return state_ == WindowState::Collapsed; }
    bool optionsShown() const { return state_ == WindowState::Options; }
    const Game& game() const { return game_; }
    Game& game() { return game_; }
    bool hintsEnabled() const { return hints_->isEnabled(); }

    // A deck list file handed to the window from outside (dropped on it, named on the command
    // line): the window expands to show it and loads it as the Open button would.
    void openDeckListFileExpanded(const std::string& path);
    // A second start of the program handed its deck list file (or none) over: the window
    // comes to the front expanded and loads it.
    void showForSecondStart(const std::string& deckList);
    // The system ends the program (the session's end, a termination request): the settings are
    // written at once, before the system's patience can run out, then the window closes.
    void endForSystem();

    // Handlers, named after their controls and events.
    void FormCreate();
    void FormDestroy();
    void BackgrndMouseDown(int x, int y);
    void BackgrndMouseMove(int x, int y);
    void BackgrndMouseUp();
    void ExpandButtonClick();
    void OptionButtonClick();
    void OpenButtonClick();
    void CloseButtonClick();
    void HelpButtonClick();
    void ResetButtonClick();
    void ViewButtonClick() { lists().switchView(); }
    void CreditsDblClick();
    void DeckListDblClick() { lists().DeckListDblClick(); }
    void AuditListDblClick() { lists().AuditListDblClick(); }
    void DeckListMouseMove(int x, int y) { lists().DeckListMouseMove(x, y); }
    void EscapeKeyPress();
    void DeckListMouseUp(platform::RowListBox* list, int x, int y) {
        lists().DeckListMouseUp(list, x, y);
    }
    void PopUpCopyClick() { lists().PopUpCopyClick(); }
    void ShrinkForm();
    void AutoCollapseLabelClick() { optionsPanel().toggle(settings::GameOption::Autocollapse); }
    void EnhancedLabelClick() { optionsPanel().toggle(settings::GameOption::Enhanced); }
    void TopdeckLabelClick() { optionsPanel().toggle(settings::GameOption::TopDeck); }
    void PopupLabelClick() { optionsPanel().toggle(settings::GameOption::PopupHelp); }
    void OddsTurnsLabelClick() { optionsPanel().toggle(settings::GameOption::OddsTurns); }
    void RestoreGameLabelClick() { optionsPanel().toggle(settings::GameOption::RestoreGame); }
    // Every option box runs this when its state changes.
    void OptionClick(settings::GameOption option, bool checked);
    void ExpandButtonMouseDown() { showFace(SkinButton::Expand, true); }
    void ExpandButtonMouseUp() { showFace(SkinButton::Expand, false); }
    void OpenButtonMouseDown() { showFace(SkinButton::Open, true); }
    void OpenButtonMouseUp() { showFace(SkinButton::Open, false); }
    void CloseButtonMouseDown() { showFace(SkinButton::Close, true); }
    void CloseButtonMouseUp() { showFace(SkinButton::Close, false); }
    void OptionButtonMouseDown() { showFace(SkinButton::Option, true); }
    void OptionButtonMouseUp() { showFace(SkinButton::Option, false); }
    void ResetButtonMouseDown() { showFace(SkinButton::Reset, true); }
    void ResetButtonMouseUp() { showFace(SkinButton::Reset, false); }
    void ViewButtonMouseDown() { showFace(SkinButton::View, true); }
    void ViewButtonMouseUp() { showFace(SkinButton::View, false); }
    void HelpButtonMouseDown() { showFace(SkinButton::Help, true); }
    void HelpButtonMouseUp() { showFace(SkinButton::Help, false); }

protected:
    // However the window is closed, the program ends the same way.
    void closeEvent(QCloseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // What the collapsed window shows: the background and the buttons.
    void createControls();
    void connectHandlers();
    // The lists, the options and the credits: made when first needed (the window opened, a key
    // pressed on it, a handler that shows or changes them).
    void createLaterControls();
    void connectLaterHandlers();
    CardLists& lists();
    OptionsPanel& optionsPanel();
    void guarded(const std::function<void()>& handler) { errors_.run(handler); }
    // A failed load is told under `failureHead`, which names how the file came.
    void openDeckListFile(const std::string& path, const char* failureHead);
    // The option boxes as the game's options stand, enabled where their rules allow.
    void showOptions();
    // The one way the window goes from one of its states to another: size, pictures, places,
    // and the deck list shown when a collapsed window opens.
    void switchWindowState(WindowState state);
    // The place of the window in its state: the collapsed place, moved just enough for an
    // expanded window to fit the screen that place is on.
    void placeForState();
    void keepKeysOnShownControls();
    void showPanelForState();
    // Whether a click on the view button shows the drawn list (else the deck list).
    bool viewShowsDrawn() const;
    // After a change of the screens: the collapsed place onto a screen, the window with it.
    void keepOnScreens();
    // The pointer over a control other than the deck list: the cards-left line.
    void pointerOverControl();
    void addShortcut(const QKeySequence& keys, void (TMasterForm::*handler)());
    // Assistive technology names each picture button by what a click does now.
    void nameButtons();
    void showFace(SkinButton button, bool pressed);

    FormServices services_;
    platform::ErrorReport errors_;

    std::string HelpFile;
    Game game_;
    WindowState state_ = WindowState::Collapsed;
    bool openedBefore_ = false;
    TrackerPlace place_;
    // The exit's settings are written once, by the system's end or else by the destruction.
    bool finished_ = false;

    // The background and the picture buttons.
    std::unique_ptr<WindowSkin> skin_;
    // The option boxes, their labels and the credits.
    std::unique_ptr<OptionsPanel> panel_;
    // The deck list, the drawn list, the information line and their menu.
    CardLists* lists_ = nullptr;
    platform::HintSwitch* hints_ = nullptr;
};

} // namespace zorvel
