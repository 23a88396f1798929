// The unit that GoogleTest's precompiled header is made with.
#include <gtest/gtest.h>
