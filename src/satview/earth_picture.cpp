#include "satview/earth_picture.h"
