#include "app/options_dialog.h"
