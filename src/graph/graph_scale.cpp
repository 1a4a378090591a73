#include "graph/graph_scale.h"
