#include "app/TMasterForm.h"

#include "app/KeyboardOrder.h"
#include "app/TrackerPlace.h"
#include "app/WindowLayout.h"
#include "app/WindowSkin.h"
#include "base/Errors.h"
#include "deck/DeckLoad.h"
#include "platform/FilePaths.h"
#include "platform/MouseMoveRouter.h"
#include "platform/Screens.h"
#include "platform/Windows1252.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>

namespace zorvel {

QFont TMasterForm::windowFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(layout::WindowFontPixels);
    return font;
}

TMasterForm::TMasterForm(FormServices services, const std::string& executablePath,
                         std::string helpFile)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      services_(services), errors_(services.messages), HelpFile(std::move(helpFile)),
      game_(gameFoldersFor(executablePath), services.pointer) {
    setObjectName("MasterForm");
    setWindowTitle(services::ApplicationTitle);
    setFont(windowFont());
    // The stored layout's size and place, both replaced before the window is first shown. The
    // size is always fixed: the window has no border and only ever takes its states' sizes.
    setFixedSize(666, 412);
    move(264, 120);
    // The order matters: connectHandlers() takes the pointers of the controls made here, and
    // FormCreate() draws on them and gives the window its first state.
    createControls();
    connectHandlers();
    guarded([this] { FormCreate(); });
}

// FormDestroy() does nothing if endForSystem() has already run it. An exception that left a
// destructor would end the program, hence the guard.
TMasterForm::~TMasterForm() {
    guarded([this] { FormDestroy(); });
}

void TMasterForm::createControls() {
    skin_ = std::make_unique<WindowSkin>(this, errors_);
    setAcceptDrops(true);
    hints_ = new platform::HintSwitch(this);
    qApp->installEventFilter(hints_);
}

// A collapsed window, which may stand beside the game all evening, costs nothing it does not
// show. Controls made in a shown window are shown as its own show would have shown them.
void TMasterForm::createLaterControls() {
    if (lists_)
        return;
    const QList<QWidget*> before = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    panel_ = std::make_unique<OptionsPanel>(*this, errors_);
    lists_ = new CardLists(game_, services_, errors_, this);
    connect(lists_, &CardLists::expansionWanted, this, [this] {
        if (isCollapsed())
            ExpandButtonClick();
    });
    panel_->makeBoxes();

    // The picture buttons join the keyboard's order after the controls it had, top first (the
    // first box before the line under the lists, as it always stood); the deck list keeps the
    // focus the window starts with.
    const std::vector<QWidget*> boxes = panel_->boxes();
    std::vector<QWidget*> keyboardOrder{lists_->DeckList,  lists_->AuditList,
                                        skin_->ViewButton, skin_->ResetButton,
                                        boxes.front(),     lists_->CardDescript};
    keyboardOrder.insert(keyboardOrder.end(), boxes.begin() + 1, boxes.end());
    keyboardOrder.insert(keyboardOrder.end(),
                         {skin_->OpenButton, skin_->ExpandButton, skin_->OptionButton,
                          skin_->HelpButton, skin_->CloseButton});
    setKeyboardOrder(keyboardOrder);

    connectLaterHandlers();
    showOptions();
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!before.contains(control) && !control->isWindow() &&
            !control->testAttribute(Qt::WA_WState_ExplicitShowHide))
            control->show();
    }
    showPanelForState();
}

void TMasterForm::connectHandlers() {
    auto on = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this,
                [this, handler](auto&&... arguments) { guarded([&] { handler(arguments...); }); });
    };
    skin_->followBackground({[this](int x, int y) { BackgrndMouseDown(x, y); },
                             [this](int x, int y) { BackgrndMouseMove(x, y); },
                             [this] { BackgrndMouseUp(); }});

    const struct {
        platform::PictureButton* button;
        void (TMasterForm::*click)();
        void (TMasterForm::*down)();
        void (TMasterForm::*up)();
    } buttons[] = {
        {skin_->OpenButton, &TMasterForm::OpenButtonClick, &TMasterForm::OpenButtonMouseDown,
         &TMasterForm::OpenButtonMouseUp},
        {skin_->ExpandButton, &TMasterForm::ExpandButtonClick, &TMasterForm::ExpandButtonMouseDown,
         &TMasterForm::ExpandButtonMouseUp},
        {skin_->CloseButton, &TMasterForm::CloseButtonClick, &TMasterForm::CloseButtonMouseDown,
         &TMasterForm::CloseButtonMouseUp},
        {skin_->HelpButton, &TMasterForm::HelpButtonClick, &TMasterForm::HelpButtonMouseDown,
         &TMasterForm::HelpButtonMouseUp},
        {skin_->OptionButton, &TMasterForm::OptionButtonClick, &TMasterForm::OptionButtonMouseDown,
         &TMasterForm::OptionButtonMouseUp},
        {skin_->ResetButton, &TMasterForm::ResetButtonClick, &TMasterForm::ResetButtonMouseDown,
         &TMasterForm::ResetButtonMouseUp},
        {skin_->ViewButton, &TMasterForm::ViewButtonClick, &TMasterForm::ViewButtonMouseDown,
         &TMasterForm::ViewButtonMouseUp},
    };
    for (const auto& entry : buttons) {
        on(entry.button, &platform::PictureButton::clicked,
           [this, click = entry.click] { (this->*click)(); });
        on(entry.button, &platform::PictureButton::pressed,
           [this, down = entry.down] { (this->*down)(); });
        on(entry.button, &platform::PictureButton::released,
           [this, up = entry.up] { (this->*up)(); });
    }

    addShortcut(QKeySequence::Open, &TMasterForm::OpenButtonClick);
    addShortcut(QKeySequence(Qt::Key_F1), &TMasterForm::HelpButtonClick);
    addShortcut(QKeySequence(Qt::Key_Escape), &TMasterForm::EscapeKeyPress);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &TMasterForm::CloseButtonClick);

    new platform::ScreenChanges([this] { guarded([this] { keepOnScreens(); }); }, this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this)
            keepKeysOnShownControls();
    });
    on(qApp, &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationInactive)
            return;
        BackgrndMouseUp();
        ShrinkForm();
    });
}

void TMasterForm::connectLaterHandlers() {
    auto on = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this,
                [this, handler](auto&&... arguments) { guarded([&] { handler(arguments...); }); });
    };
    platform::RowListBox* const deckList = lists_->DeckList;
    on(deckList, &platform::RowListBox::doubleClicked, [this] { DeckListDblClick(); });
    on(lists_->AuditList, &platform::RowListBox::doubleClicked, [this] { AuditListDblClick(); });
    on(deckList, &platform::RowListBox::mouseMoved,
       [this](QPoint point) { DeckListMouseMove(point.x(), point.y()); });
    for (platform::RowListBox* list : {deckList, lists_->AuditList}) {
        on(list, &platform::RowListBox::mouseReleased,
           [this, list](QPoint point) { DeckListMouseUp(list, point.x(), point.y()); });
        on(list, &platform::RowListBox::copyRequested, [this] { PopUpCopyClick(); });
    }
    on(lists_->PopUpCopy, &QAction::triggered, [this](bool) { PopUpCopyClick(); });
    connect(lists_, &CardLists::viewChanged, this, [this] {
        showFace(SkinButton::View, false);
        nameButtons();
    });

    // The other controls' moves write the cards-left line; their coordinates are their own,
    // so only the background's moves ever carry the window.
    auto* router = new platform::MouseMoveRouter(
        [this](QWidget*, QPoint) { guarded([this] { pointerOverControl(); }); }, this);
    for (QWidget* control :
         {skin_->ExpandButton, skin_->OpenButton, skin_->CloseButton, skin_->OptionButton,
          skin_->ResetButton, skin_->ViewButton, skin_->HelpButton})
        router->route(control);
    for (QWidget* control : panel_->controls())
        router->route(control);
    router->route(lists_->AuditList, lists_->AuditList->viewport());
    router->route(lists_->CardDescript);
}

void TMasterForm::FormCreate() {
    const settings::StartState start = game_.start();
    // Reported at once; creation goes on with the defaults so that the window is complete.
    for (const std::string& badPosition : start.badPositions)
        errors_.report(ConversionError(badPosition));
    // The buttons' hints follow the options from the start; the option boxes take them when
    // they are made, and the line under the lists with them: writing text would load the fonts
    // that the small window does not need.
    hints_->setEnabled(game_.options().popupHelp);

    place_.start(QPoint(start.left, start.top));

    switchWindowState(WindowState::Collapsed);
    for (SkinButton button : {SkinButton::Open, SkinButton::Close, SkinButton::Help,
                              SkinButton::Reset, SkinButton::View})
        showFace(button, false);
}

void TMasterForm::FormDestroy() {
    if (finished_)
        return;
    finished_ = true;
    if (lists_) {
        // A name typed for the opponent and not yet kept is the game's, as another command
        // would have made it; what fails of it leaves the exit's saves to run.
        guarded([this] { lists_->keepTypedOpponent(); });
        lists_->closeGamesWindow();
    }
    game_.finish(place_.collapsed().y(), place_.collapsed().x());
}

// The game is finished before the window closes, so nothing is lost if the program gets no further
// than this; the destructor then finds finished_ set.
void TMasterForm::endForSystem() {
    guarded([this] { FormDestroy(); });
    close();
}

// For commands that cannot do without the lists. Code that must not cause them to be made, such as
// leaveEvent(), tests lists_ instead.
CardLists& TMasterForm::lists() {
    createLaterControls();
    return *lists_;
}

OptionsPanel& TMasterForm::optionsPanel() {
    createLaterControls();
    return *panel_;
}

// The lists' commands have their keys anywhere on the window: the first key pressed on a window
// that has no lists yet makes them before the key is matched to a command.
bool TMasterForm::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride)
        createLaterControls();
    return QWidget::event(event);
}

void TMasterForm::closeEvent(QCloseEvent* event) {
    event->accept();
    // Asked for outright, so that closing this window ends the program even while another of its
    // windows, such as the record window, is open.
    QCoreApplication::quit();
}

void TMasterForm::switchWindowState(WindowState state) {
    if (state != WindowState::Collapsed)
        createLaterControls();
    if (state == WindowState::Options)
        panel_->fitLabelsToCaptions();
    if (isCollapsed() && state != WindowState::Collapsed)
        lists().showDeckList();
    state_ = state;
    const StateLook& look = lookOf(state);
    setFixedSize(look.size.width, look.size.height);
    skin_->showBackground(look.background);
    showFace(SkinButton::Expand, false);
    showFace(SkinButton::Option, false);
    skin_->CloseButton->move(look.closeLeft, layout::CloseButton.top());
    if (look.helpLeft)
        skin_->HelpButton->move(*look.helpLeft, layout::HelpButton.top());
    nameButtons();
    showPanelForState();
    placeForState();
    // Opened for the first time, the window gives the deck list the focus.
    if (!isCollapsed() && !openedBefore_) {
        openedBefore_ = true;
        lists_->DeckList->setFocus();
    }
    keepKeysOnShownControls();
}

// The options panel's controls lie beyond the narrower states' edge: hidden there, neither the
// keyboard nor a screen reader's object navigation reaches them. A box that had the focus
// hands it to the button that opens the panel again.
void TMasterForm::showPanelForState() {
    if (panel_)
        panel_->setShown(optionsShown(), skin_->OptionButton);
}

// Keys for a control the collapsed window hides would act unseen: the button that opens the
// window again takes them, however the focus went there (the window collapsed, a command moved
// it into the lists).
void TMasterForm::keepKeysOnShownControls() {
    QWidget* const focused = focusWidget();
    if (isCollapsed() && focused && !showsWhenCollapsed(*this, *focused))
        skin_->ExpandButton->setFocus();
}

// The collapsed window's keyboard goes round the controls it shows.
bool TMasterForm::focusNextPrevChild(bool next) {
    if (!isCollapsed())
        return QWidget::focusNextPrevChild(next);
    return focusNextShownWhenCollapsed(*this, next);
}

void TMasterForm::placeForState() {
    move(place_.placeFor(state_));
}

void TMasterForm::keepOnScreens() {
    place_.keepOnScreens();
    placeForState();
}

void TMasterForm::leaveEvent(QEvent* event) {
    if (lists_)
        lists_->pointerLeft();
    QWidget::leaveEvent(event);
}

void TMasterForm::showFace(SkinButton button, bool pressed) {
    skin_->showFace(button, state_, viewShowsDrawn(), pressed);
}

// The action stands in no menu; adding it to the window is what puts its keys in force. The window
// context lets them work whichever of the window's controls has the focus.
void TMasterForm::addShortcut(const QKeySequence& keys, void (TMasterForm::*handler)()) {
    auto* action = new QAction(this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this,
            [this, handler] { guarded([&] { (this->*handler)(); }); });
}

void TMasterForm::EscapeKeyPress() {
    // ExpandButtonClick() switches both ways, so without this test Escape would also open a
    // collapsed window.
    if (!isCollapsed())
        ExpandButtonClick();
}

void TMasterForm::nameButtons() {
    skin_->nameButtons(state_, viewShowsDrawn());
}

// The view button names what a click shows: from the glance, the deck list.
bool TMasterForm::viewShowsDrawn() const {
    return game_.deck().ShowingDeck && !(lists_ && lists_->glanceShown());
}

// Either open state collapses, so a click while the options are shown goes straight to the
// collapsed window and not by way of the expanded one.
void TMasterForm::ExpandButtonClick() {
    switchWindowState(isCollapsed() ? WindowState::Expanded : WindowState::Collapsed);
}

// Leaving the options always leads to the expanded window, even if they were opened from the
// collapsed one.
void TMasterForm::OptionButtonClick() {
    switchWindowState(optionsShown() ? WindowState::Expanded : WindowState::Options);
}

void TMasterForm::OpenButtonClick() {
    if (const auto chosen = services_.openDialog.chooseDeckList(game_.deckDirectory()))
        openDeckListFile(*chosen, InvalidDeckFileMessage);
}

void TMasterForm::openDeckListFile(const std::string& path, const char* failureHead) {
    lists().finishLoad(game_.openDeckList(path), failureHead);
}

void TMasterForm::openDeckListFileExpanded(const std::string& path) {
    if (isCollapsed())
        ExpandButtonClick();
    openDeckListFile(path, InvalidHandedDeckFileMessage);
}

void TMasterForm::showForSecondStart(const std::string& deckList) {
    show();
    raise();
    activateWindow();
    // No path means that the program was started again without a deck list: the window is brought
    // forward and opened, and the deck stays as it is.
    if (deckList.empty()) {
        if (isCollapsed())
            ExpandButtonClick();
        return;
    }
    openDeckListFileExpanded(deckList);
}

void TMasterForm::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only where the drag was accepted, so anything without a local file is
    // turned away here.
    if (platform::localFileOf(event->mimeData()))
        event->acceptProposedAction();
}

void TMasterForm::dropEvent(QDropEvent* event) {
    const auto path = platform::localFileOf(event->mimeData());
    if (!path)
        return;
    // Accepted before the load, so that the drag counts as taken even if the deck list cannot be
    // read; that failure is the guard's to report.
    event->acceptProposedAction();
    guarded([this, &path] { openDeckListFileExpanded(*path); });
}

void TMasterForm::CloseButtonClick() {
    close();
}

void TMasterForm::HelpButtonClick() {
    // The topic is asked for only when the contents could be shown, so a help file that does not
    // open is not tried twice.
    if (services_.help.showContents(HelpFile))
        services_.help.showTopic(HelpFile, HelpTopic);
}

void TMasterForm::CreditsDblClick() {
    services_.shell.openAddress(HomepageAddress);
}

void TMasterForm::ResetButtonClick() {
    lists().changeAndShow([this] { game_.reset(); });
}

void TMasterForm::BackgrndMouseDown(int x, int y) {
    place_.press(x, y);
}

void TMasterForm::BackgrndMouseUp() {
    place_.release();
}

// The collapsed window shows no line: a move over it makes nothing.
void TMasterForm::pointerOverControl() {
    if (lists_)
        lists_->pointerElsewhere();
}

void TMasterForm::BackgrndMouseMove(int x, int y) {
    pointerOverControl();
    if (const auto place = place_.dragTo(pos(), x, y)) {
        move(*place);
        place_.dragged(pos());
    }
}

// Runs when the program loses the foreground. With autocollapse on, an open window collapses; with
// it off, an options panel gives way to the expanded window, and an expanded or collapsed one
// stays as it is.
void TMasterForm::ShrinkForm() {
    if (game_.options().autocollapse && !isCollapsed()) {
        ExpandButtonClick();
        return;
    }
    if (optionsShown())
        OptionButtonClick();
}

void TMasterForm::OptionClick(settings::GameOption option, bool checked) {
    // A box set to what the game already holds is only being shown.
    if (settings::optionOf(game_.options(), option) == checked)
        return;
    game_.setOption(option, checked);
    showOptions();
    lists().showOptionsChange();
}

void TMasterForm::showOptions() {
    panel_->showOptions(game_);
    hints_->setEnabled(game_.options().popupHelp);
}

} // namespace zorvel
