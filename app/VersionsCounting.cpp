#include "app/VersionsCounting.h"

#include "app/GamesTables.h"

#include <QAccessible>
#include <QHBoxLayout>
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
    connect(choice_, &QComboBox::activated, this, [this](int index) { emit chosen(Which(index)); });
}

void VersionsCounting::showCounted(const record::RecordView& view) {
    {
        const QSignalBlocker quiet(choice_);
        choice_->setCurrentIndex(static_cast<int>(view.counted.which));
    }
    const QString line = view.deck ? countingLine(view) : QString();
    if (line == line_->text())
        return;
    line_->setText(line);
    line_->setToolTip(line);
    // A screen reader hears what the figures now count.
    QAccessibleEvent event(line_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace zorvel
