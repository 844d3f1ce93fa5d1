# Cross-build of the same sources for 64-bit Windows, so every behaviour can be
# tested on a host whose kernel runs no 32-bit programs.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
