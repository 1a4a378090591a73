#include "map/map_calibration.h"
