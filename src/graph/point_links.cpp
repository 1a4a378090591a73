#include "graph/point_links.h"
