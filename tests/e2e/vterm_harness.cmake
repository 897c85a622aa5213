# The terminal harness of the end-to-end tests (a pseudo-terminal read by
# libvterm), one library for the tests and the benchmarks that drive the
# real programs. Included from both; the first defines it.
if(NOT TARGET vterm_harness)
  pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
  add_library(vterm_harness STATIC ${PROJECT_SOURCE_DIR}/tests/e2e/vterm_harness.cpp)
  target_include_directories(vterm_harness PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(vterm_harness PUBLIC PkgConfig::VTERM util)
endif()
