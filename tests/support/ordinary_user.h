#pragma once

namespace velmora::test {

// For the child of a death test: goes on as an ordinary user (nobody) when
// the tests run as root, so that file permissions count. False if it could not.
bool become_ordinary_user();

}  // namespace velmora::test
