#include "map/map_render.h"
