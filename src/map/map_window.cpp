#include "map/map_window.h"
