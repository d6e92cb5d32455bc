#include "basic/UnitRandom.h"
