#include "platform/time_zone.h"
