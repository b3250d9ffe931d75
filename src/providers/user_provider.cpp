#include "providers/user_provider.h"
