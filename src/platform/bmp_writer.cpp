#include "platform/bmp_writer.h"
