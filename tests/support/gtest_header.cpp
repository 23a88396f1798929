// SPDX-License-Identifier: GPL-3.0-or-later
// The unit that GoogleTest's precompiled header is made with.
#include <gtest/gtest.h>
