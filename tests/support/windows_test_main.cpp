// The main of the test programs in the Windows build. GoogleTest's own main writes through a
// standard output in text mode, whose lines end in 0D 0A; test discovery reads the list of
// tests as lines that end in 0A.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
