#include "yazarkasa.h"
