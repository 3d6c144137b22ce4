#include "mars_frm.h"
