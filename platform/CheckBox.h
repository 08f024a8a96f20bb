#pragma once

#include <QCheckBox>

#include <functional>

namespace zorvel::platform {

// A check box whose click reaction runs whenever its checked state changes, whether the user
// or the program changed it, and never when it is set to the state it already has.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    CheckBox(const QString& objectName, QWidget* parent) : QCheckBox(parent) {
        setObjectName(objectName);
        setMouseTracking(true);
        connect(this, &QCheckBox::toggled, this, [this] {
            if (reaction_)
                reaction_();
        });
    }
    void setClickReaction(std::function<void()> reaction) { reaction_ = std::move(reaction); }

private:
    std::function<void()> reaction_;
};

} // namespace zorvel::platform
