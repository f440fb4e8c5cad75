#include "deid/library.h"
