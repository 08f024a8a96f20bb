#include "app/TMasterForm.h"

#include "app/Errors.h"
#include "app/IntegerText.h"
#include "app/PathText.h"
#include "app/ZorvelSettings.h"
#include "cardstat/CardInfoLine.h"
#include "deck/AutoDraw.h"
#include "deck/DeckLoad.h"
#include "deck/DeckOperations.h"
#include "platform/AnsiText.h"
#include "platform/MouseMoveRouter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace zorvel {
namespace {

constexpr const char* CreditsHint = "Double click here to go to Quillox Utilities homepage";

QFont creditsFont() {
    QFont font(QStringLiteral("Liberation Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(layout::CreditsFontPixels);
    return font;
}

template <typename Control> Control* placed(Control* control, const QRect& area) {
    control->setGeometry(area);
    return control;
}

} // namespace

QFont TMasterForm::windowFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(layout::WindowFontPixels);
    return font;
}

TMasterForm::TMasterForm(FormServices services, const std::string& executablePath,
                         std::string helpFile)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      services_(services), errors_(services.messages), ExecutablePath(executablePath),
      HelpFile(std::move(helpFile)) {
    setObjectName("MasterForm");
    setWindowTitle(platform::ApplicationTitle);
    setFont(windowFont());
    // The stored layout's size and place, both replaced before the window is first shown. The
    // size is always fixed: the window has no border, and its state is read from its height.
    setFixedSize(666, 412);
    move(264, 120);
    createControls();
    connectHandlers();
    guarded([this] { FormCreate(); });
}

TMasterForm::~TMasterForm() {
    guarded([this] { FormDestroy(); });
    // The list boxes watch the deck's lists, which go before the window's children do.
    delete DeckList;
    delete AuditList;
}

void TMasterForm::createControls() {
    Backgrnd = placed(new platform::PictureSurface("Backgrnd", layout::Backgrnd.size(), this),
                      layout::Backgrnd);
    auto button = [this](const char* name, const QRect& area, const char* hint) {
        auto* control = placed(new PictureButton(name, area.size(), this), area);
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

    auto label = [this](const char* name, const char* caption, const QRect& area,
                        const char* hint) {
        auto* control = placed(new platform::Label(name, caption, this), area);
        control->setToolTip(hint);
        return control;
    };
    const char* autocollapseHint = "If this option is checked, Zorvel will collapse whenever the "
                                   "user clicks on another application, such as ChronX";
    const char* enhancedHint = "Enables the display of basic card information - requires Morvane";
    const char* topdeckHint = "Automatically starts top deck cards in the drawn list";
    const char* popupHint = "Enables pop up help";
    AutoCollapseLabel = label("AutoCollapseLabel", "Autocollapse if mouse clicks elsewhere",
                              layout::AutoCollapseLabel, autocollapseHint);
    EnhancedLabel =
        label("EnhancedLabel", "Morvane enhanced mode", layout::EnhancedLabel, enhancedHint);
    TopdeckLabel =
        label("TopdeckLabel", "Auto-draw top-deck cards", layout::TopdeckLabel, topdeckHint);
    PopupLabel = label("PopupLabel", "Enable pop-up help", layout::PopupLabel, popupHint);
    for (QLabel* option : {AutoCollapseLabel, EnhancedLabel, TopdeckLabel, PopupLabel})
        setLabelColour(option, layout::OptionLabelColour);

    Label1 = label("Label1", "Zorvel Version 2.12", layout::Label1, CreditsHint);
    CreditsLabel = label("CreditsLabel",
                         "Written by Mara Quill and Tobias Vell, artwork by Ines Dorr. "
                         "quillox.example.com",
                         layout::CreditsLabel, CreditsHint);
    NoticeLabel = label("NoticeLabel",
                        "ChronX belongs to its publisher, all rights reserved. Zorvel is not a "
                        "product of that publisher, nor supported by it in any way.",
                        layout::NoticeLabel, CreditsHint);
    for (QLabel* credits : {Label1, CreditsLabel, NoticeLabel}) {
        credits->setFont(creditsFont());
        credits->setWordWrap(credits != Label1);
        credits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    DeckList =
        placed(new platform::RowListBox("DeckList", deck_.DeckList, layout::DeckListColour, this),
               layout::DeckList);
    DeckList->setToolTip("Double Click on a card name to indicate it was drawn");
    AuditList = placed(
        new platform::RowListBox("AuditList", deck_.AuditList, layout::AuditListColour, this),
        layout::AuditList);
    AuditList->setToolTip("Double Click on a card name to return it to the hand");
    AuditList->hide();

    // A read-only line of plain text that wraps at words, of which only the first line shows.
    // A label rather than an editor: an editor lays its text out as it is made, which would
    // load every font before the small window needs one.
    CardDescript = placed(new QLabel(this), layout::CardDescript);
    CardDescript->setObjectName("CardDescript");
    CardDescript->setTextFormat(Qt::PlainText);
    CardDescript->setWordWrap(true);
    CardDescript->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CardDescript->setMargin(1);
    CardDescript->setFocusPolicy(Qt::StrongFocus);
    CardDescript->setCursor(Qt::ArrowCursor);
    CardDescript->setAutoFillBackground(true);
    QPalette descriptColours = CardDescript->palette();
    descriptColours.setColor(QPalette::Window, layout::DeckListColour);
    CardDescript->setPalette(descriptColours);

    auto checkBox = [this](const char* name, const QRect& area, bool checked, const char* hint) {
        auto* control = placed(new platform::CheckBox(name, this), area);
        control->setChecked(checked);
        control->setToolTip(hint);
        return control;
    };
    Autocollapse = checkBox("Autocollapse", layout::Autocollapse, false, autocollapseHint);
    MVEnhanced = checkBox("MVEnhanced", layout::MVEnhanced, true, enhancedHint);
    TopDeck = checkBox("TopDeck", layout::TopDeck, true, topdeckHint);
    PopupHelp = checkBox("PopupHelp", layout::PopupHelp, true, popupHint);

    setTabOrder(DeckList, AuditList);
    setTabOrder(AuditList, Autocollapse);
    setTabOrder(Autocollapse, CardDescript);
    setTabOrder(CardDescript, MVEnhanced);
    setTabOrder(MVEnhanced, TopDeck);
    setTabOrder(TopDeck, PopupHelp);

    CardListMenu = new QMenu(this);
    CardListMenu->setObjectName("CardListMenu");
    PopUpCopy = CardListMenu->addAction("Copy");
    PopUpCopy->setObjectName("PopUpCopy");
    PopUpCopy->setEnabled(false);

    hints_ = new platform::HintSwitch(this);
    qApp->installEventFilter(hints_);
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
    on(Backgrnd, &platform::PictureSurface::mouseMoved,
       [this, backgroundPoint](QMouseEvent* event) {
           const QPoint point = backgroundPoint(event);
           BackgrndMouseMove(point.x(), point.y());
       });
    on(Backgrnd, &platform::PictureSurface::mouseReleased,
       [this](QMouseEvent*) { BackgrndMouseUp(); });

    const struct {
        PictureButton* button;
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
        on(entry.button, &PictureButton::clicked,
           [this, click = entry.click] { (this->*click)(); });
        on(entry.button, &PictureButton::pressed, [this, down = entry.down] { (this->*down)(); });
        on(entry.button, &PictureButton::released, [this, up = entry.up] { (this->*up)(); });
    }

    on(DeckList, &platform::RowListBox::doubleClicked, [this] { DeckListDblClick(); });
    on(AuditList, &platform::RowListBox::doubleClicked, [this] { AuditListDblClick(); });
    on(DeckList, &platform::RowListBox::mouseMoved,
       [this](QPoint point) { DeckListMouseMove(point.x(), point.y()); });
    for (platform::RowListBox* list : {DeckList, AuditList}) {
        on(list, &platform::RowListBox::mouseReleased,
           [this, list](QPoint point) { DeckListMouseUp(list, point.x(), point.y()); });
        on(list, &platform::RowListBox::contextMenuWanted,
           [this](QPoint globalPoint) { CardListMenu->exec(globalPoint); });
    }
    on(PopUpCopy, &QAction::triggered, [this](bool) { PopUpCopyClick(); });

    on(AutoCollapseLabel, &platform::Label::clicked, [this] { AutoCollapseLabelClick(); });
    on(EnhancedLabel, &platform::Label::clicked, [this] { EnhancedLabelClick(); });
    on(TopdeckLabel, &platform::Label::clicked, [this] { TopdeckLabelClick(); });
    on(PopupLabel, &platform::Label::clicked, [this] { PopupLabelClick(); });
    for (platform::Label* credits : {Label1, CreditsLabel, NoticeLabel})
        on(credits, &platform::Label::doubleClicked, [this] { CreditsDblClick(); });
    MVEnhanced->setClickReaction([this] { guarded([this] { MVEnhancedClick(); }); });
    PopupHelp->setClickReaction([this] { guarded([this] { PopupHelpClick(); }); });

    auto* router = new platform::MouseMoveRouter(
        [this](QWidget*, QPoint point) {
            guarded([&] { BackgrndMouseMove(point.x(), point.y()); });
        },
        this);
    for (QWidget* control : std::initializer_list<QWidget*>{
             ExpandButton, OpenButton, CloseButton, OptionButton, ResetButton, ViewButton,
             HelpButton, AutoCollapseLabel, EnhancedLabel, TopdeckLabel, PopupLabel, Label1,
             CreditsLabel, NoticeLabel, Autocollapse, MVEnhanced, TopDeck, PopupHelp})
        router->route(control);
    router->route(AuditList, AuditList->viewport());
    router->route(CardDescript);

    on(qApp, &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationInactive)
            ShrinkForm();
    });
}

std::int32_t TMasterForm::readPosition(const IniFile& settings, const char* key,
                                       const char* fallback) {
    const std::string value = settings.readText(settings::ZorvelSection, key, fallback);
    if (const auto position = parseInteger(value))
        return *position;
    // Reported at once; creation goes on with the default so that the window is complete.
    errors_.report(ConversionError(value));
    return toInteger(fallback);
}

void TMasterForm::FormCreate() {
    ProgramFolder = folderPart(ExecutablePath);
    IniFile settings = settingsFile();
    const std::int32_t top = readPosition(settings, settings::TopKey, settings::DefaultTop);
    const std::int32_t left = readPosition(settings, settings::LeftKeyRead, settings::DefaultLeft);
    using namespace settings;
    if (switchesOn(settings.readText(ZorvelSection, AutocollapseKey, DefaultAutocollapse)))
        Autocollapse->setChecked(true);
    if (switchesOff(settings.readText(ZorvelSection, EnhancedKey, DefaultOn)))
        MVEnhanced->setChecked(false);
    if (switchesOff(settings.readText(ZorvelSection, TopdeckKey, DefaultOn)))
        TopDeck->setChecked(false);
    if (switchesOff(settings.readText(ZorvelSection, PopuphelpKey, DefaultOn)))
        PopupHelp->setChecked(false);

    setFixedWidth(layout::CollapsedSize.width());
    setFixedHeight(layout::CollapsedSize.height());
    move(x(), top);
    move(left, top);

    CardStatPath = ProgramFolder + CardStatFile::FileName;
    OptionsShown = false;
    deck_.ShowingDeck = true;
    CardStatFile_ = CardStatFile(CardStatPath);

    if (!CardStatFile::isAvailable(CardStatPath)) {
        MVEnhanced->setChecked(false);
        MVEnhanced->setEnabled(false);
        setLabelColour(EnhancedLabel, layout::DimmedLabelColour);
    }
    if (!MVEnhanced->isChecked()) {
        TopDeck->setChecked(false);
        TopDeck->setEnabled(false);
        setLabelColour(TopdeckLabel, layout::DimmedLabelColour);
    }

    showPicture(Backgrnd, Picture::MinScreen);
    showPicture(ExpandButton, Picture::B_Expand);
    showPicture(OpenButton, Picture::B_Open);
    showPicture(CloseButton, Picture::B_Close);
    showPicture(HelpButton, Picture::B_Help);
    showPicture(OptionButton, Picture::B_Option);
    showPicture(ResetButton, Picture::B_Reset);
    showPicture(ViewButton, Picture::B_ViewDraw);
}

void TMasterForm::FormDestroy() {
    IniFile settings = settingsFile();
    settings::writeExitState(settings,
                             {y(), x(), Autocollapse->isChecked(), MVEnhanced->isChecked(),
                              TopDeck->isChecked(), PopupHelp->isChecked()});
    ClearDeck(deck_.FullDeck);
}

void TMasterForm::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}

// Made anew at each moment that uses it: nothing of the file stays in memory between them.
IniFile TMasterForm::settingsFile() const {
    return IniFile(ProgramFolder + settings::FileName);
}

void TMasterForm::showPicture(platform::PictureSurface* surface, Picture picture) {
    surface->copyPicture(pictureInfo(picture).name, pictures_.image(picture));
}

void TMasterForm::setLabelColour(QLabel* label, const QColor& colour) {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

// Labels are as wide as their captions. Measuring text loads the text engine, which the
// collapsed window never needs, so they are measured when the panel first shows them.
void TMasterForm::fitLabelsToCaptions() {
    for (QLabel* label : {AutoCollapseLabel, EnhancedLabel, TopdeckLabel, PopupLabel, Label1})
        label->adjustSize();
}

void TMasterForm::placeButtons(int helpLeft, int closeLeft) {
    HelpButton->move(helpLeft, layout::HelpButton.top());
    CloseButton->move(closeLeft, layout::CloseButton.top());
}

void TMasterForm::ShowCardsLeft() {
    CardDescript->setText(platform::fromAnsi(deck_.cardsLeftLine()));
}

void TMasterForm::DrawTopDeck() {
    if (TopDeck->isChecked())
        zorvel::DrawTopDeck(deck_, [this](const std::string& name) {
            return statisticsMarkStartCard(CardStatFile_, name);
        });
    else
        zorvel::DrawTopDeck(deck_, nameMarksHq);
}

void TMasterForm::ExpandButtonClick() {
    if (isCollapsed()) {
        AuditList->hide();
        DeckList->show();
        setFixedHeight(layout::ExpandedSize.height());
        setFixedWidth(layout::ExpandedSize.width());
        showPicture(Backgrnd, Picture::ExpandedScreen);
        showPicture(ViewButton, Picture::B_ViewDraw);
        deck_.ShowingDeck = true;
        placeButtons(layout::HelpLeftExpanded, layout::CloseLeftExpanded);
        showPicture(ExpandButton, Picture::B_Reduce);
    } else {
        setFixedHeight(layout::CollapsedSize.height());
        setFixedWidth(layout::CollapsedSize.width());
        showPicture(Backgrnd, Picture::MinScreen);
        OptionsShown = false;
        showPicture(OptionButton, Picture::B_Option);
        CloseButton->move(layout::CloseLeftCollapsed, layout::CloseButton.top());
        showPicture(ExpandButton, Picture::B_Expand);
    }
}

void TMasterForm::OptionButtonClick() {
    OptionsShown = !OptionsShown;
    if (OptionsShown) {
        fitLabelsToCaptions();
        showPicture(OptionButton, Picture::B_Optionoff);
        showPicture(Backgrnd, Picture::MaxScreen);
        placeButtons(layout::HelpLeftOptions, layout::CloseLeftOptions);
        setFixedWidth(layout::OptionsSize.width());
    } else {
        showPicture(OptionButton, Picture::B_Option);
        showPicture(Backgrnd, Picture::ExpandedScreen);
        placeButtons(layout::HelpLeftExpanded, layout::CloseLeftExpanded);
        setFixedWidth(layout::ExpandedSize.width());
    }
}

void TMasterForm::OpenButtonClick() {
    IniFile settings = settingsFile();
    const auto chosen = services_.openDialog.chooseDeckList(
        settings.readText(settings::DirectoriesSection, settings::DeckDirectoryKey, ""));
    if (!chosen)
        return;
    if (loadChosenDeckList(deck_, *chosen, settings, services_.pointer, [this] { DrawTopDeck(); }))
        ShowCardsLeft();
    else
        services_.messages.showMessage(InvalidDeckFileMessage);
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
    deck_.restoreLoadedDeck();
    DrawTopDeck();
}

void TMasterForm::ViewButtonClick() {
    if (deck_.ShowingDeck) {
        showPicture(ViewButton, Picture::B_ViewDeck);
        DeckList->hide();
        AuditList->show();
    } else {
        showPicture(ViewButton, Picture::B_ViewDraw);
        DeckList->show();
        AuditList->hide();
    }
    deck_.switchView();
}

void TMasterForm::DeckListDblClick() {
    deck_.drawSelected();
}

void TMasterForm::AuditListDblClick() {
    deck_.returnSelected();
}

void TMasterForm::DeckListMouseMove(int x, int y) {
    const int row = DeckList->rowAt({x, y}, HitTest::ExistingRows);
    const TDeck* card = row >= 0 ? &deck_.DeckList.entry(row) : nullptr;
    const std::string line =
        cardInformationLine(card, deck_, MVEnhanced->isChecked(), CardStatFile_);
    CardDescript->setText(platform::fromAnsi(line));
}

void TMasterForm::DeckListMouseUp(platform::RowListBox* list, int x, int y) {
    deck_.releaseOver(list->rows(), list->rowAt({x, y}, HitTest::OnePastLast));
    PopUpCopy->setEnabled(deck_.CopyEnabled);
}

void TMasterForm::PopUpCopyClick() {
    services_.clipboard.setText(deck_.copyText());
}

void TMasterForm::BackgrndMouseDown(int x, int y) {
    drag_.press(x, y);
}

void TMasterForm::BackgrndMouseUp() {
    drag_.release();
}

void TMasterForm::BackgrndMouseMove(int x, int y) {
    ShowCardsLeft();
    if (!drag_.Dragging)
        return;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    move(drag_.newLeft(this->x(), x, screen.width()), this->y());
    move(this->x(), drag_.newTop(this->y(), y, screen.height()));
}

void TMasterForm::ShrinkForm() {
    if (Autocollapse->isChecked() && !isCollapsed()) {
        ExpandButtonClick();
        return;
    }
    if (OptionsShown)
        OptionButtonClick();
}

void TMasterForm::AutoCollapseLabelClick() {
    Autocollapse->toggle();
}

void TMasterForm::EnhancedLabelClick() {
    if (MVEnhanced->isEnabled())
        MVEnhanced->toggle();
}

void TMasterForm::TopdeckLabelClick() {
    if (TopDeck->isEnabled())
        TopDeck->toggle();
}

void TMasterForm::PopupLabelClick() {
    if (PopupHelp->isEnabled())
        PopupHelp->toggle();
}

void TMasterForm::MVEnhancedClick() {
    const bool enhanced = MVEnhanced->isChecked();
    setLabelColour(TopdeckLabel, enhanced ? layout::OptionLabelColour : layout::DimmedLabelColour);
    TopDeck->setEnabled(enhanced);
    TopDeck->setChecked(enhanced);
}

void TMasterForm::PopupHelpClick() {
    hints_->setEnabled(PopupHelp->isChecked());
}

void TMasterForm::showExpandFace(bool pressed) {
    if (isCollapsed())
        showPicture(ExpandButton, pressed ? Picture::B_Expand_P : Picture::B_Expand);
    else
        showPicture(ExpandButton, pressed ? Picture::B_Reduce_P : Picture::B_Reduce);
}

void TMasterForm::showOptionFace(bool pressed) {
    if (OptionsShown)
        showPicture(OptionButton, pressed ? Picture::B_Optionoff_P : Picture::B_Optionoff);
    else
        showPicture(OptionButton, pressed ? Picture::B_Option_P : Picture::B_Option);
}

void TMasterForm::showViewFace(bool pressed) {
    if (deck_.ShowingDeck)
        showPicture(ViewButton, pressed ? Picture::B_ViewDraw_P : Picture::B_ViewDraw);
    else
        showPicture(ViewButton, pressed ? Picture::B_ViewDeck_P : Picture::B_ViewDeck);
}

void TMasterForm::ExpandButtonMouseDown() {
    showExpandFace(true);
}
void TMasterForm::ExpandButtonMouseUp() {
    showExpandFace(false);
}
void TMasterForm::OptionButtonMouseDown() {
    showOptionFace(true);
}
void TMasterForm::OptionButtonMouseUp() {
    showOptionFace(false);
}
void TMasterForm::ViewButtonMouseDown() {
    showViewFace(true);
}
void TMasterForm::ViewButtonMouseUp() {
    showViewFace(false);
}
void TMasterForm::OpenButtonMouseDown() {
    showPicture(OpenButton, Picture::B_Open_P);
}
void TMasterForm::OpenButtonMouseUp() {
    showPicture(OpenButton, Picture::B_Open);
}
void TMasterForm::CloseButtonMouseDown() {
    showPicture(CloseButton, Picture::B_Close_P);
}
void TMasterForm::CloseButtonMouseUp() {
    showPicture(CloseButton, Picture::B_Close);
}
void TMasterForm::ResetButtonMouseDown() {
    showPicture(ResetButton, Picture::B_Reset_P);
}
void TMasterForm::ResetButtonMouseUp() {
    showPicture(ResetButton, Picture::B_Reset);
}
void TMasterForm::HelpButtonMouseDown() {
    showPicture(HelpButton, Picture::B_Help_P);
}
void TMasterForm::HelpButtonMouseUp() {
    showPicture(HelpButton, Picture::B_Help);
}

} // namespace zorvel
