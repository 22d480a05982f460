// SPDX-License-Identifier: MIT
#include "support/console_fixture.h"
