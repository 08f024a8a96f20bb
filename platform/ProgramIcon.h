#pragma once

#include <QIcon>

namespace zorvel::platform {

// The program's icon, for its windows and the task bar: the pixels of resources/zorvel.png
// stored as they are (64 x 64, RGBA), so that no image reader is sought for it. Reading a PNG
// through Qt scans and loads every image-format plugin there is, a cost every start would pay
// for one small picture.
QIcon programIcon();

// Gives the program's windows that icon, once. A start gives it after its window is shown: the
// task bar hears of the window once it is mapped anyway, and the window maps sooner without it.
void giveProgramIcon();

} // namespace zorvel::platform
