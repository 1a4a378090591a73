#include "map/map_pictures.h"
