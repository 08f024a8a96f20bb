/*
 * Describes the program's own widgets to Qt's accessibility layer and raises the events that go
 * with their changes. Once the factory describe() is installed, Qt calls it for an object and gets
 * an interface that reads the live widget at each question, so little state is kept here. The
 * exception is a list's cache of row interfaces, which tellAssistiveTechnology() empties when rows
 * may have shifted, before it tells of the change. Events pass through raiseAccessibilityEvent(),
 * which shows them to the one stored watcher and then hands them to Qt.
 */
#include "platform/Accessibility.h"

#include "platform/InformationLine.h"
#include "platform/PictureButton.h"
#include "platform/RowListBox.h"
#include "platform/Windows1252.h"

#include <QMenu>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>

#include <map>

namespace zorvel::platform {
namespace {

// One row of a list box. Rows are no objects of their own, so the list makes these and lets
// them go when its rows change.
class RowAccessible : public QAccessibleInterface {
public:
    RowAccessible(RowListBox* list, int row) : list_(list), row_(row) {}

    // QPointer turns null when the list is destroyed, and the count is asked afresh, so a row past
    // the end reports itself invalid. Only the upper bound is tested: child() makes no row with a
    // negative index.
    bool isValid() const override { return list_ && row_ < list_->rows().count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(list_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name || !isValid())
            return {};
        // A row "Raid" whose mark is named "done" is read as "Raid (done)"; without a mark the
        // text stands alone.
        const QString text = fromAnsi(list_->rows().text(row_));
        const auto mark = list_->rowMark(row_);
        return mark ? text + " (" + mark->name + ")" : text;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect area = list_->rowRect(row_);
        return QRect(list_->viewport()->mapToGlobal(area.topLeft()), area.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        if (!isValid())
            return state;
        const bool selected = list_->rows().selected() == row_;
        state.selected = selected;
        // A marked row is a checked one: "checked" is what screen readers say of it.
        const bool marked = list_->rowMark(row_).has_value();
        state.checkable = marked;
        state.checked = marked;
        state.focused = selected && list_->hasFocus();
        const QRect area = list_->rowRect(row_);
        // A row cut by the viewport's edge still intersects it and counts as visible; one scrolled
        // out entirely does not.
        state.invisible = !list_->isVisible() || !list_->viewport()->rect().intersects(area);
        state.offscreen = state.invisible;
        return state;
    }

    int row() const { return row_; }

private:
    QPointer<RowListBox> list_;
    int row_;
};

// A list box: a list whose children are its rows.
class RowListAccessible : public QAccessibleWidget {
public:
    explicit RowListAccessible(RowListBox* list) : QAccessibleWidget(list, QAccessible::List) {}
    // Qt's registry owns the registered rows, so they must be deleted there or they would outlive
    // the list's description.
    ~RowListAccessible() override { forgetRows(); }

    RowListBox* list() const { return static_cast<RowListBox*>(widget()); }

    int childCount() const override { return list()->rows().count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Each row is made at its first request and registered with Qt, which then owns it. The
        // map keeps the id and not the pointer, so asking twice for row 3 gives the same interface
        // until forgetRows().
        auto found = rows_.find(index);
        if (found == rows_.end()) {
            auto* row = new RowAccessible(list(), index);
            found = rows_.emplace(index, QAccessible::registerAccessibleInterface(row)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const auto* row = dynamic_cast<const RowAccessible*>(child))
            return row->row();
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point = list()->viewport()->mapFromGlobal(QPoint(x, y));
        return child(list()->rowAt(point, HitTest::ExistingRows));
    }
    QAccessibleInterface* focusChild() const override {
        return list()->hasFocus() ? child(list()->rows().selected()) : nullptr;
    }

    // Rows shift when one comes or goes: every row's description is made anew.
    void forgetRows() {
        // Deleting by id also frees the interface, so a pointer got from child() is dead after
        // this.
        for (const auto& [index, id] : rows_)
            QAccessible::deleteAccessibleInterface(id);
        rows_.clear();
    }

private:
    mutable std::map<int, QAccessible::Id> rows_;
};

// A picture button: a push button named by what it does, its hint as its description, and
// the press action.
class PictureButtonAccessible : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(PictureButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // An assistive client can ask for a press at any time, so a disabled button has to refuse
        // here.
        if (action == pressAction() && widget()->isEnabled())
            static_cast<PictureButton*>(widget())->press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The information line: read-only text in a status line.
class InformationLineAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit InformationLineAccessible(InformationLine* line)
        : QAccessibleWidget(line, QAccessible::StatusBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast picks the second base before the type is lost in void*: a bare this would point
        // at the QAccessibleWidget part, and Qt would call through the wrong table.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name || kind == QAccessible::Value)
            return line();
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The end is exclusive: text(2, 5) gives the three characters at 2, 3 and 4.
    QString text(int start, int end) const override { return line().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(line().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

private:
    QString line() const { return static_cast<InformationLine*>(widget())->spokenLine(); }
};

// The class name goes unused, as qobject_cast also accepts subclasses. Qt takes over the interface
// returned; null leaves the object to its other factories and its own descriptions.
QAccessibleInterface* describe(const QString&, QObject* object) {
    if (auto* list = qobject_cast<RowListBox*>(object))
        return new RowListAccessible(list);
    if (auto* button = qobject_cast<PictureButton*>(object))
        return new PictureButtonAccessible(button);
    if (auto* line = qobject_cast<InformationLine*>(object))
        return new InformationLineAccessible(line);
    // A window made of a plain widget (the frameless tracker, the Games window) is no panel to
    // assistive technology: it is the window. A menu is a plain widget too, and keeps Qt's own
    // description, through which its items are heard.
    auto* window = qobject_cast<QWidget*>(object);
    // Only a class directly under QWidget in the meta-object chain matches. A bare QWidget does
    // not, since its superclass is QObject, and QMenu would, hence its exclusion.
    if (window && window->isWindow() && !qobject_cast<QMenu*>(window) &&
        window->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

// Built at first use and shared by watchAccessibilityEvents() and raiseAccessibilityEvent(); an
// empty function means nobody watches.
AccessibilityEventWatcher& eventWatcher() {
    static AccessibilityEventWatcher watcher;
    return watcher;
}

} // namespace

void raiseAccessibilityEvent(QAccessibleEvent& event) {
    if (eventWatcher())
        eventWatcher()(event);
    QAccessible::updateAccessibility(&event);
}

void tellTextChanged(QObject* line) {
    QAccessibleEvent event(line, QAccessible::NameChanged);
    raiseAccessibilityEvent(event);
}

void watchAccessibilityEvents(AccessibilityEventWatcher watcher) {
    eventWatcher() = std::move(watcher);
}

// To be called before descriptions are asked for: Qt caches the interface of an object, so one
// made earlier would stay in place.
void installAccessibility() {
    QAccessible::installFactory(describe);
}

void tellAssistiveTechnology(RowListBox* list, const RowList::Change& change) {
    // Without installAccessibility() Qt describes the list itself, and knows no rows to tell of.
    auto* described = dynamic_cast<RowListAccessible*>(QAccessible::queryAccessibleInterface(list));
    if (described == nullptr)
        return;
    using Change = RowList::Change;
    // The rows go before the event is raised, since a client may answer it by asking for children
    // at once. After an insert at 0, a client holding row 3 would otherwise find its neighbour's
    // text there. New text or selection moves no index, and the rows read both live.
    if (change.kind != Change::TextChanged && change.kind != Change::SelectionChanged)
        described->forgetRows();
    auto tell = [list, row = change.row](QAccessible::Event type) {
        QAccessibleEvent event(list, type);
        event.setChild(row);
        raiseAccessibilityEvent(event);
    };
    switch (change.kind) {
    case Change::Inserted:
        tell(QAccessible::ObjectCreated);
        break;
    case Change::Removed:
        tell(QAccessible::ObjectDestroyed);
        break;
    case Change::TextChanged:
        tell(QAccessible::NameChanged);
        break;
    case Change::SelectionChanged:
        // A negative row means that nothing is selected, so there is no child to name.
        if (change.row < 0)
            break;
        tell(QAccessible::Selection);
        // Focus is told only while the list has it, or a screen reader would be drawn away from
        // the control in use.
        if (list->hasFocus())
            tell(QAccessible::Focus);
        break;
    case Change::Reset: {
        QAccessibleTableModelChangeEvent event(list, QAccessibleTableModelChangeEvent::ModelReset);
        raiseAccessibilityEvent(event);
        break;
    }
    }
}

} // namespace zorvel::platform
