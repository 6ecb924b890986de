#include "data/data_set.h"

int nScans = 0;
