#include "kitchen.h"
