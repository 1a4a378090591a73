#include "graph/graph_render.h"
