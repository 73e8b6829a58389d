// Device contexts.
#include "internal.h"
