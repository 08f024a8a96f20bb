#pragma once

namespace zorvel {

// The application-wide mouse pointer while a deck list loads.
class BusyPointer {
public:
    virtual ~BusyPointer() = default;
    virtual void showHourglass() = 0;
    virtual void showNormal() = 0;
};

} // namespace zorvel
