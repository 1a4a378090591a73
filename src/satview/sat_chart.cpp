#include "satview/sat_chart.h"
