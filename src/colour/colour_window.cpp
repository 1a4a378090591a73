#include "colour/colour_window.h"
