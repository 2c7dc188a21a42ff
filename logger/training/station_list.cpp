#include "logger/training/station_list.h"

namespace tavrix {

void loadStationList() {}

}  // namespace tavrix
