#include "app/TMasterForm.h"

#include "app/WindowLayout.h"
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
#include <QMouseEvent>
#include <QTimer>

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
    createControls();
    connectHandlers();
    guarded([this] { FormCreate(); });
}

TMasterForm::~TMasterForm() {
    guarded([this] { FormDestroy(); });
}

void TMasterForm::createControls() {
    Backgrnd = layout::placed(
        new platform::PictureSurface("Backgrnd", layout::Backgrnd.size(), this), layout::Backgrnd);
    auto button = [this](const char* name, const QRect& area, const char* hint) {
        auto* control = layout::placed(new platform::PictureButton(name, area.size(), this), area);
        control->setToolTip(hint);
        return control;
    };
    OpenButton = button("OpenButton", layout::OpenButton, "Click here to load a deck file");
    ExpandButton =
        button("ExpandButton", layout::ExpandButton, "Click here to expand/reduce Zorvel");
    CloseButton = button("CloseButton", layout::CloseButton, "");
    HelpButton = button("HelpButton", layout::HelpButton, "");
    OptionButton = button("OptionButton", layout::OptionButton, "Click here to see Zorvel options");
    ViewButton = button("ViewButton", layout::ViewButton,
                        "Click here to switch between cards in deck and drawn cards");
    ResetButton = button("ResetButton", layout::ResetButton, "Click here to reset the deck");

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
    panel_->makeBoxes();

    // The picture buttons join the keyboard's order after the controls it had, top first (the
    // first box before the line under the lists, as it always stood); the deck list keeps the
    // focus the window starts with.
    const std::vector<QWidget*> boxes = panel_->boxes();
    std::vector<QWidget*> keyboardOrder{lists_->DeckList, lists_->AuditList, ViewButton,
                                        ResetButton,      boxes.front(),     lists_->CardDescript};
    keyboardOrder.insert(keyboardOrder.end(), boxes.begin() + 1, boxes.end());
    keyboardOrder.insert(keyboardOrder.end(),
                         {OpenButton, ExpandButton, OptionButton, HelpButton, CloseButton});
    for (std::size_t next = 1; next < keyboardOrder.size(); ++next)
        setTabOrder(keyboardOrder[next - 1], keyboardOrder[next]);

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
    // The background's pointer positions come from the screen, so a window that the system
    // has not yet finished moving still drags smoothly.
    auto backgroundPoint = [this](QMouseEvent* event) {
        return event->globalPosition().toPoint() - pos();
    };
    on(Backgrnd, &platform::PictureSurface::mousePressed,
       [this, backgroundPoint](QMouseEvent* event) {
           const QPoint point = backgroundPoint(event);
           BackgrndMouseDown(point.x(), point.y());
       });
    // The second press of a double click is a press all the same.
    on(Backgrnd, &platform::PictureSurface::mouseDoubleClicked,
       [this, backgroundPoint](QMouseEvent* event) {
           const QPoint point = backgroundPoint(event);
           BackgrndMouseDown(point.x(), point.y());
       });
    on(Backgrnd, &platform::PictureSurface::mouseMoved,
       [this, backgroundPoint](QMouseEvent* event) {
           // A move with no button held: the release went elsewhere (another program took
           // the pointer), so the drag is over before this move could carry the window.
           if (event->buttons() == Qt::NoButton)
               BackgrndMouseUp();
           const QPoint point = backgroundPoint(event);
           BackgrndMouseMove(point.x(), point.y());
       });
    on(Backgrnd, &platform::PictureSurface::mouseReleased,
       [this](QMouseEvent*) { BackgrndMouseUp(); });

    const struct {
        platform::PictureButton* button;
        void (TMasterForm::*click)();
        void (TMasterForm::*down)();
        void (TMasterForm::*up)();
    } buttons[] = {
        {OpenButton, &TMasterForm::OpenButtonClick, &TMasterForm::OpenButtonMouseDown,
         &TMasterForm::OpenButtonMouseUp},
        {ExpandButton, &TMasterForm::ExpandButtonClick, &TMasterForm::ExpandButtonMouseDown,
         &TMasterForm::ExpandButtonMouseUp},
        {CloseButton, &TMasterForm::CloseButtonClick, &TMasterForm::CloseButtonMouseDown,
         &TMasterForm::CloseButtonMouseUp},
        {HelpButton, &TMasterForm::HelpButtonClick, &TMasterForm::HelpButtonMouseDown,
         &TMasterForm::HelpButtonMouseUp},
        {OptionButton, &TMasterForm::OptionButtonClick, &TMasterForm::OptionButtonMouseDown,
         &TMasterForm::OptionButtonMouseUp},
        {ResetButton, &TMasterForm::ResetButtonClick, &TMasterForm::ResetButtonMouseDown,
         &TMasterForm::ResetButtonMouseUp},
        {ViewButton, &TMasterForm::ViewButtonClick, &TMasterForm::ViewButtonMouseDown,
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
         {ExpandButton, OpenButton, CloseButton, OptionButton, ResetButton, ViewButton, HelpButton})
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

    const ScreenPoint place = reachablePlace({start.left, start.top}, platform::screenAreas());
    collapsedPlace_ = QPoint(place.x, place.y);

    switchWindowState(WindowState::Collapsed);
    for (SkinButton button : {SkinButton::Open, SkinButton::Close, SkinButton::Help,
                              SkinButton::Reset, SkinButton::View})
        showFace(button, false);
}

void TMasterForm::FormDestroy() {
    if (finished_)
        return;
    finished_ = true;
    if (lists_)
        lists_->closeGamesWindow();
    game_.finish(collapsedPlace_.y(), collapsedPlace_.x());
}

void TMasterForm::endForSystem() {
    guarded([this] { FormDestroy(); });
    close();
}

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
    QCoreApplication::quit();
}

void TMasterForm::showPicture(platform::PictureSurface* surface, Picture picture) {
    const PictureInfo& info = pictureInfo(picture);
    // Decoded when the surface is painted: the faces of the buttons that the collapsed window
    // does not show cost a start nothing. A picture that cannot be read is reported as soon as
    // that paint is over, and the surface keeps what it showed.
    surface->copyPicture(info.name, QSize(info.width, info.height), [this, picture] {
        try {
            return pictures_.image(picture);
        } catch (const std::exception& error) {
            QTimer::singleShot(0, this, [this, message = std::string(error.what())] {
                errors_.report(ZorvelError(message));
            });
            return QImage();
        }
    });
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
    showPicture(Backgrnd, look.background);
    showFace(SkinButton::Expand, false);
    showFace(SkinButton::Option, false);
    CloseButton->move(look.closeLeft, layout::CloseButton.top());
    if (look.helpLeft)
        HelpButton->move(*look.helpLeft, layout::HelpButton.top());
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
        panel_->setShown(optionsShown(), OptionButton);
}

// Keys for a control the collapsed window hides would act unseen: the button that opens the
// window again takes them, however the focus went there (the window collapsed, a command moved
// it into the lists).
void TMasterForm::keepKeysOnShownControls() {
    QWidget* const focused = focusWidget();
    if (isCollapsed() && focused && !showsWhenCollapsed(focused))
        ExpandButton->setFocus();
}

bool TMasterForm::showsWhenCollapsed(const QWidget* control) const {
    return QRect(QPoint(0, 0), QSize(CollapsedSize.width, CollapsedSize.height))
        .contains(QRect(control->mapTo(this, QPoint(0, 0)), control->size()));
}

// The collapsed window's keyboard goes round the controls it shows.
bool TMasterForm::focusNextPrevChild(bool next) {
    if (!isCollapsed())
        return QWidget::focusNextPrevChild(next);
    QWidget* const from = focusWidget() ? focusWidget() : this;
    for (QWidget* control = from;;) {
        control = next ? control->nextInFocusChain() : control->previousInFocusChain();
        if (control == from)
            return false;
        if (control != this && control->isVisibleTo(this) && control->isEnabled() &&
            (control->focusPolicy() & Qt::TabFocus) && showsWhenCollapsed(control)) {
            control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

void TMasterForm::placeForState() {
    const std::vector<ScreenArea> screens = platform::screenAreas();
    const ScreenPoint place{collapsedPlace_.x(), collapsedPlace_.y()};
    const int screen = screenAt(screens, place);
    if (isCollapsed() || screen < 0) {
        move(collapsedPlace_);
        return;
    }
    const ScreenPoint fitted = fitOnScreen(place, lookOf(state_).size, screens[size_t(screen)]);
    move(fitted.x, fitted.y);
}

void TMasterForm::keepOnScreens() {
    const ScreenPoint place =
        reachablePlace({collapsedPlace_.x(), collapsedPlace_.y()}, platform::screenAreas());
    collapsedPlace_ = QPoint(place.x, place.y);
    placeForState();
}

void TMasterForm::leaveEvent(QEvent* event) {
    if (lists_)
        lists_->pointerLeft();
    QWidget::leaveEvent(event);
}

void TMasterForm::showFace(SkinButton button, bool pressed) {
    platform::PictureButton* const surfaces[] = {
        OpenButton, ExpandButton, CloseButton, HelpButton, OptionButton, ResetButton, ViewButton};
    const ButtonFaces faces = facesOf(button, state_, viewShowsDrawn());
    showPicture(surfaces[static_cast<int>(button)], pressed ? faces.pressed : faces.normal);
}

void TMasterForm::addShortcut(const QKeySequence& keys, void (TMasterForm::*handler)()) {
    auto* action = new QAction(this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this,
            [this, handler] { guarded([&] { (this->*handler)(); }); });
}

void TMasterForm::EscapeKeyPress() {
    if (!isCollapsed())
        ExpandButtonClick();
}

void TMasterForm::nameButtons() {
    const std::pair<platform::PictureButton*, SkinButton> buttons[] = {
        {OpenButton, SkinButton::Open},     {ExpandButton, SkinButton::Expand},
        {CloseButton, SkinButton::Close},   {HelpButton, SkinButton::Help},
        {OptionButton, SkinButton::Option}, {ResetButton, SkinButton::Reset},
        {ViewButton, SkinButton::View}};
    for (const auto& [surface, button] : buttons)
        surface->setAccessibleName(facesOf(button, state_, viewShowsDrawn()).name);
}

// The view button names what a click shows: from the glance, the deck list.
bool TMasterForm::viewShowsDrawn() const {
    return game_.deck().ShowingDeck && !(lists_ && lists_->glanceShown());
}

void TMasterForm::ExpandButtonClick() {
    switchWindowState(isCollapsed() ? WindowState::Expanded : WindowState::Collapsed);
}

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
    if (deckList.empty()) {
        if (isCollapsed())
            ExpandButtonClick();
        return;
    }
    openDeckListFileExpanded(deckList);
}

void TMasterForm::dragEnterEvent(QDragEnterEvent* event) {
    if (platform::localFileOf(event->mimeData()))
        event->acceptProposedAction();
}

void TMasterForm::dropEvent(QDropEvent* event) {
    const auto path = platform::localFileOf(event->mimeData());
    if (!path)
        return;
    event->acceptProposedAction();
    guarded([this, &path] { openDeckListFileExpanded(*path); });
}

void TMasterForm::CloseButtonClick() {
    close();
}

void TMasterForm::HelpButtonClick() {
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
    drag_.press(x, y);
}

void TMasterForm::BackgrndMouseUp() {
    drag_.release();
}

// The collapsed window shows no line: a move over it makes nothing.
void TMasterForm::pointerOverControl() {
    if (lists_)
        lists_->pointerElsewhere();
}

void TMasterForm::BackgrndMouseMove(int x, int y) {
    pointerOverControl();
    if (!drag_.Dragging)
        return;
    const std::vector<ScreenArea> screens = platform::screenAreas();
    const int screen = screenAt(screens, {this->x() + x, this->y() + y});
    if (screen < 0)
        return;
    const ScreenPoint place =
        drag_.newOrigin({this->x(), this->y()}, x, y, screens[size_t(screen)]);
    move(place.x, place.y);
    collapsedPlace_ = pos();
}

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
