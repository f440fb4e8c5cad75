#include "io/text_io.h"
