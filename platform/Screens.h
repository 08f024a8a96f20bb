#pragma once

#include "skin/ScreenPlacement.h"

#include <QObject>
#include <QScreen>

#include <functional>
#include <vector>

namespace zorvel::platform {

// The screens as the placement rules take them.
std::vector<ScreenArea> screenAreas();

// Tells of every change of the screens: one added, one taken away, one changed in size or place.
class ScreenChanges : public QObject {
    Q_OBJECT
public:
    ScreenChanges(std::function<void()> changed, QObject* parent);

private:
    void watch(QScreen* screen);

    std::function<void()> changed_;
};

} // namespace zorvel::platform
