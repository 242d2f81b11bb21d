// Placeholder: the tests of this file are still to be written.
#include <gtest/gtest.h>
