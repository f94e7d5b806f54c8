# The spatial index benchmark of the simulated editor: window queries on a board of 10,000 and 1,000,000
# tracks. Included from bench/CMakeLists.txt.
add_executable(kestrane-bench-spatial "${CMAKE_CURRENT_LIST_DIR}/SpatialBench.cpp")
target_compile_options(kestrane-bench-spatial PRIVATE ${KESTRANE_WARNINGS})
target_link_libraries(kestrane-bench-spatial PRIVATE Harnix)
