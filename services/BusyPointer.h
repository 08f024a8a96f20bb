#pragma once

namespace zorvel::services {

// The application-wide mouse pointer while a deck list loads.
class BusyPointer {
public:
    virtual ~BusyPointer() = default;
    virtual void showHourglass() = 0;
    virtual void showNormal() = 0;
};

// The hourglass for as long as it lives, whatever way the work under it ends.
class BusyPointerScope {
public:
    explicit BusyPointerScope(BusyPointer& pointer) : pointer_(pointer) {
        pointer_.showHourglass();
    }
    BusyPointerScope(const BusyPointerScope&) = delete;
    BusyPointerScope& operator=(const BusyPointerScope&) = delete;
    ~BusyPointerScope() { pointer_.showNormal(); }

private:
    BusyPointer& pointer_;
};

} // namespace zorvel::services
