#include "line_options.h"
