#pragma once
// The serial devices of the machine as Qt's serial port finds them, each
// with its stable name of /dev/serial/by-id when udev gave it one.

#include <vector>

#include "inventaireserie.h"

namespace qrv {

// Sorted by device, numbers in their order ("/dev/ttyUSB2" before
// "/dev/ttyUSB10"). Pseudo-terminals are not listed.
std::vector<PeripheriqueSerie> PeripheriquesPresents();

}  // namespace qrv
