#include "satview/sat_view.h"
