#pragma once
// The standard-time name of the computer's current time zone, in the naming the modem's
// time-zone list uses.

#include <QString>

namespace telmara {

QString currentStandardTimeZoneName();

}  // namespace telmara
