#include "map/map_view.h"
