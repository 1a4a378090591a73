#include "graph/graph_window.h"
