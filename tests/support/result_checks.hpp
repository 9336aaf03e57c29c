#pragma once

// Assertions on what a writer or loader returned, showing its message when it failed.
#include <ostream>

#include <gtest/gtest.h>

#include "core/common/result.hpp"

namespace gw {

void PrintTo(const Status& s, std::ostream* os);

namespace test {

::testing::AssertionResult succeeded(const Status& s);

template <typename T>::testing::AssertionResult succeeded(const Loaded<T>& loaded) {
    return succeeded(loaded.status());
}

} // namespace test

} // namespace gw
