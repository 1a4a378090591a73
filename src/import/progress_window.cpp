#include "import/progress_window.h"
