#include "app/VersionsCounting.h"

#include "app/GamesTables.h"
#include "platform/Accessibility.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStringList>

namespace zorvel {

using Which = record::VersionsCounted::Which;

QString versionsCountedWords(const record::RecordView& view) {
    switch (view.counted.which) {
    case Which::AllVersions:
        return QObject::tr("all versions");
    case Which::SinceLastChange:
        return view.lastChange.empty() ? QObject::tr("since the last change")
                                       : QObject::tr("since the last change (%1)")
                                             .arg(versionName(view, view.lastChange));
    case Which::Chosen:
        break;
    }
    // In the order the versions were first played: "Versions 2 and 4".
    QStringList numbers;
    for (std::size_t index = 0; index < view.versions.size(); ++index)
        if (view.counted.chosen.count(view.versions[index].version))
            numbers << QString::number(index + 1);
    // Versions whose games are all gone from the record have no number left.
    if (numbers.empty())
        return QObject::tr("the versions chosen");
    if (numbers.size() == 1)
        return QObject::tr("Version %1").arg(numbers.front());
    const QString last = numbers.takeLast();
    return QObject::tr("Versions %1 and %2").arg(numbers.join(", "), last);
}

QString countingLine(const record::RecordView& view) {
    return QObject::tr("Counting: %1").arg(versionsCountedWords(view));
}

VersionsCounting::VersionsCounting(QWidget* parent) : QWidget(parent) {
    setObjectName("VersionsCounting");
    choice_ = new QComboBox(this);
    choice_->setObjectName("VersionsCounted");
    // In the order of record::VersionsCounted::Which.
    choice_->addItems({tr("All versions"), tr("Since the last change"), tr("The versions chosen")});
    choice_->setToolTip(tr("Which of the deck's versions its figures count: the versions chosen "
                           "are those chosen in the Versions tab (Ctrl+click for several)"));
    auto* label = new QLabel(tr("Versions coun&ted:"), this);
    label->setBuddy(choice_);
    line_ = new QLabel(this);
    line_->setObjectName("CountingLine");
    line_->setTextFormat(Qt::PlainText);
    // Cut where the window is narrow rather than widening it: the box says as much, and the
    // tooltip the whole line.
    line_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(choice_);
    layout->addWidget(line_, 1);
    // Tab comes to the box, as the label's key does.
    setFocusProxy(choice_);
    choice_->installEventFilter(this);
    connect(choice_, &QComboBox::activated, this, [this](int index) {
        if (walking_) {
            unsettled_ = index != kept_;
            return;
        }
        unsettled_ = false;
        emit chosen(Which(index));
    });
}

bool VersionsCounting::eventFilter(QObject* watched, QEvent* event) {
    if (watched != choice_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Alt and an arrow opens the list, whose choice is kept as it is made.
        walking_ = !(key->modifiers() & Qt::AltModifier) &&
                   (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                    key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ||
                    key->key() == Qt::Key_Home || key->key() == Qt::Key_End);
        if (unsettled_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            settle();
            return true;
        }
        if (unsettled_ && key->key() == Qt::Key_Escape) {
            unsettled_ = false;
            choice_->setCurrentIndex(kept_);
            return true;
        }
        break;
    }
    case QEvent::Wheel:
        walking_ = true;
        break;
    case QEvent::MouseButtonPress:
        walking_ = false;
        break;
    case QEvent::FocusOut:
        // Its own list opening is no leaving: its choice settles it.
        if (static_cast<const QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            break;
        walking_ = false;
        if (unsettled_)
            settle();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void VersionsCounting::settle() {
    unsettled_ = false;
    emit chosen(Which(choice_->currentIndex()));
}

void VersionsCounting::showCounted(const record::RecordView& view) {
    {
        const QSignalBlocker quiet(choice_);
        kept_ = static_cast<int>(view.counted.which);
        // A choice the player is still walking stays in the box until settled.
        if (!unsettled_)
            choice_->setCurrentIndex(kept_);
    }
    const QString line = view.deck ? countingLine(view) : QString();
    if (line == line_->text())
        return;
    line_->setText(line);
    line_->setToolTip(line);
    // A screen reader hears what the figures now count.
    platform::tellTextChanged(line_);
}

} // namespace zorvel
