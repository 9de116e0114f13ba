#pragma once
// The window's side of the alarm clock (AlarmHost): the file it plays and the window it raises.

#include "app/alarm/AlarmClock.h"

namespace folianto::app {

class TFormBook;

class AlarmHostAdapter final : public AlarmHost {
public:
    explicit AlarmHostAdapter(TFormBook& form) : form_(form) {}

    QString alarmFile() const override;
    void bringToFront() override;

private:
    TFormBook& form_;
};

} // namespace folianto::app
