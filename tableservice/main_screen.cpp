#include "main_screen.h"
