#pragma once

#include "deck/RowList.h"

#include <string>
#include <vector>

namespace zorvel::testing {

using Texts = std::vector<std::string>;

// The display texts of a list's rows, first to last.
inline Texts texts(const RowList& list) {
    Texts result;
    for (int i = 0; i < list.count(); ++i)
        result.push_back(list.text(i));
    return result;
}

} // namespace zorvel::testing
