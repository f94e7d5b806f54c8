# The spatial index benchmark of the simulated editor: window queries on a board of 10,000 and 1,000,000
# tracks. Included from bench/CMakeLists.txt.
add_executable(bench_spatial "${CMAKE_CURRENT_LIST_DIR}/SpatialBench.cpp")
target_compile_options(bench_spatial PRIVATE ${KESTRANE_WARNINGS})
target_link_libraries(bench_spatial PRIVATE Harnix)
