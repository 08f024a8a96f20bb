#pragma once

#include "cardstat/CardStatFile.h"
#include "deck/AutoDraw.h"

namespace zorvel {

// The start-card rule that the load and the reset give the auto-draw: the statistics while the
// top-deck option is on, else the HQ name test. Made anew for each auto-draw, which reads the
// statistics file once.
StartCardRule chooseStartCardRule(bool useStatistics, CardStatFile& statistics);

} // namespace zorvel
