#include "platform/numeric_field.h"
