#pragma once

// The error types live with the other helpers every layer shares.
#include "utils/errors.h"
