#include "ekle_frm.h"
