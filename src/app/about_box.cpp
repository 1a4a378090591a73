#include "app/about_box.h"
