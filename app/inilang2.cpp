#include "inilang2.h"
